// A key hint (such as "ESC" under the pause button) for players who use keys or a controller:
// its label shows `keyText` once a key has been pressed, `padText` once a controller button
// has, and nothing before that or after a touch (a touch screen needs no key hints).
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class InputHint : public Behaviour {
  public:
    std::string keyText = "ESC";
    std::string padText = "START";

    void OnStart() override { LateFrameTick(); }
    void LateFrameTick() override;
    static void Describe(TypeBuilder<InputHint>& t);
};

}  // namespace game
