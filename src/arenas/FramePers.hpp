// A frame-rate label: the mean rate of the last three frames, updated every third frame.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class framePers : public Behaviour {
  public:
    float FrameRate = 0;
    Ref<TextLabel> TextFps;
    std::vector<float> avgFpsMemo = std::vector<float>(3, 0.0f);
    float avgFps = 0;
    int32_t count = 0;

    void OnStart() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<framePers>& t);
};

}  // namespace game
