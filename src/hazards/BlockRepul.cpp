#include "hazards/BlockRepul.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"

namespace game {

void blockrepul::OnStart() {
    Bloc = gameObject().get<Sprite>();
}

void blockrepul::tint(float g) {
    if (Sprite* s = Bloc.get()) s->color = Color(0, g, 0, s->color.a);
}

void blockrepul::ContactBegin(const Contact&) {
    colorIntensity = 1;
    tint(1);
}

void blockrepul::PhysicsTick() {
    if (colorIntensity <= 0.1f) return;
    colorIntensity -= 0.05f;
    tint(colorIntensity);
}

void blockrepul::Describe(TypeBuilder<blockrepul>& t) {
    t.field("colorIntensity", &blockrepul::colorIntensity, "current flash strength, 0..1");
}

}  // namespace game
