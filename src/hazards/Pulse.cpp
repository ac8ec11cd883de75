/*
 * A clock that wraps at the end of each period is mapped to an alpha between minAlpha and
 * maxAlpha.
 */
#include "hazards/Pulse.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"

namespace game {

void Pulse::OnStart() {
    sprite_ = gameObject().get<Sprite>();
    t_ = phase * period;
}

void Pulse::FrameTick() {
    if (!sprite_ || period <= 0) return;
    t_ = std::fmod(t_ + world().clock().frameDelta, period);
    float f = t_ / period;
    // The smooth swing starts dark: f = 0.25 gives k = 0.5 and f = 0.5 gives 1. Blinking starts
    // lit and goes dark once f reaches onShare.
    float k = blink ? (f < onShare ? 1.0f : 0.0f) : 0.5f - 0.5f * std::cos(f * 6.2831853f);
    sprite_->color.a = minAlpha + (maxAlpha - minAlpha) * k;
}

void Pulse::Describe(TypeBuilder<Pulse>& t) {
    t.field("period", &Pulse::period, "seconds per cycle")
        .field("minAlpha", &Pulse::minAlpha)
        .field("maxAlpha", &Pulse::maxAlpha)
        .field("blink", &Pulse::blink, "on and off instead of a smooth swing")
        .field("phase", &Pulse::phase, "fraction of a cycle to start at")
        .field("onShare", &Pulse::onShare, "blink: share of the cycle the sprite is lit");
}

}  // namespace game
