/*
 * Both layers look up the main camera at start, and on each tick shift themselves by the camera's
 * movement, scaled by Speed and the tick's length. They do nothing on a tick where followCamera()
 * returns false.
 */
#include "arenas/Parralax.hpp"

#include "engine/core/World.hpp"

namespace game {

void Parralax::OnStart() {
    // The colour is taken a moment after start; the string has to match the name under which
    // Describe registers the method.
    Invoke("Colorisation", 0.04f);
    Camera = Find("Main Camera");
}

void Parralax::PhysicsTick() {
    if (!followCamera()) return;
    // Past minus actual: a camera moving right pushes the layer left. ParalaxTwo subtracts the
    // other way round.
    gameObject().translate(Vec3((PastCamPos - ActualCamPos) * Speed * Clock::kTickPeriod),
                           Space::World);
}

void Parralax::Colorisation() {
    if (!AdaptColor) return;
    LineStrip* sky = Background.get();
    auto* sprite = gameObject().get<Sprite>();
    // Without a sky strip or a sprite the layer keeps its own colour.
    if (sky && sprite) sprite->color = sky->startColor;
}

void Parralax::Describe(TypeBuilder<Parralax>& t) {
    DescribeLayer(t, "camera position at the last tick",
                  "share of the camera's movement the layer moves against it, per second",
                  "take the sky's start colour");
    t.field("Background", &Parralax::Background, "the sky strip")
        .method("Colorisation", &Parralax::Colorisation);
}

void ParalaxTwo::OnStart() {
    Camera = Find("Main Camera");
}

void ParalaxTwo::FrameTick() {
    if (!followCamera()) return;
    gameObject().translate(Vec3((ActualCamPos - PastCamPos) * Speed * world().clock().frameDelta),
                           Space::World);
}

void ParalaxTwo::Describe(TypeBuilder<ParalaxTwo>& t) {
    t.drawingOnly();
    DescribeLayer(t, "camera position at the last frame",
                  "share of the camera's movement the layer follows, per second",
                  "unused: this layer keeps its colours");
    t.field("Background", &ParalaxTwo::Background);
}

}  // namespace game
