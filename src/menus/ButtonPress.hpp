// Press feedback: the button under a new touch dips a little and springs back, on real time
// (a paused match still answers).
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class ButtonPress : public Behaviour {
  public:
    float duration = 0.16f;  // seconds of the dip and spring
    float depth = 0.12f;     // how much smaller the button gets at the bottom of the dip

    void FrameTick() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<ButtonPress>& t);

  private:
    struct Pop {
        Ref<GameObject> button;
        Vec3 scale;  // the button's own scale, restored at the end
        float time;
    };
    std::vector<Pop> pops_;
};

}  // namespace game
