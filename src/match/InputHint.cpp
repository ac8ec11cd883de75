/*
 * Each late frame this maps the last used input device to the label's visibility and text; OnStart
 * in the header runs the same pass once.
 */
#include "match/InputHint.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Components.hpp"

namespace game {

void InputHint::LateFrameTick() {
    auto* label = gameObject().get<TextLabel>();
    if (!label) return;
    // A world without input counts as device None, which hides the label just as a touch does.
    const InputDevice d = world().hasInput() ? world().input().lastDevice() : InputDevice::None;
    label->enabled = d == InputDevice::Keyboard || d == InputDevice::Controller;
    if (label->enabled) label->text = d == InputDevice::Keyboard ? keyText : padText;
}

void InputHint::Describe(TypeBuilder<InputHint>& t) {
    t.field("keyText", &InputHint::keyText, "shown to a player who pressed a key")
        .field("padText", &InputHint::padText, "shown to a player who pressed a controller button");
}

}  // namespace game
