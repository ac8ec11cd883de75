#include "arenas/Parralax.hpp"

#include "engine/core/World.hpp"

namespace game {

void Parralax::OnStart() {
    Invoke("Colorisation", 0.04f);
    Camera = Find("Main Camera");
}

void Parralax::PhysicsTick() {
    GameObject* cam = Camera.get();
    if (!cam) return;
    PastCamPos = ActualCamPos;
    ActualCamPos = cam->position().xy();
    gameObject().translate(Vec3((PastCamPos - ActualCamPos) * Speed * Clock::kTickPeriod),
                           Space::World);
}

void Parralax::Colorisation() {
    if (!AdaptColor) return;
    LineStrip* sky = Background.get();
    auto* sprite = gameObject().get<Sprite>();
    if (sky && sprite) sprite->color = sky->startColor;
}

void Parralax::Describe(TypeBuilder<Parralax>& t) {
    t.field("ActualCamPos", &Parralax::ActualCamPos, "camera position at the last tick")
        .field("PastCamPos", &Parralax::PastCamPos)
        .field("Speed", &Parralax::Speed,
               "share of the camera's movement the layer moves against it, per second")
        .field("AdaptColor", &Parralax::AdaptColor, "take the sky's start colour")
        .field("Background", &Parralax::Background, "the sky strip")
        .method("Colorisation", &Parralax::Colorisation);
}

void ParalaxTwo::OnStart() {
    Camera = Find("Main Camera");
}

void ParalaxTwo::FrameTick() {
    GameObject* cam = Camera.get();
    if (!cam) return;
    PastCamPos = ActualCamPos;
    ActualCamPos = cam->position().xy();
    gameObject().translate(Vec3((ActualCamPos - PastCamPos) * Speed * world().clock().frameDelta),
                           Space::World);
}

void ParalaxTwo::Describe(TypeBuilder<ParalaxTwo>& t) {
    t.field("ActualCamPos", &ParalaxTwo::ActualCamPos, "camera position at the last frame")
        .field("PastCamPos", &ParalaxTwo::PastCamPos)
        .field("Speed", &ParalaxTwo::Speed,
               "share of the camera's movement the layer follows, per second")
        .field("AdaptColor", &ParalaxTwo::AdaptColor, "unused: this layer keeps its colours")
        .field("Background", &ParalaxTwo::Background);
}

}  // namespace game
