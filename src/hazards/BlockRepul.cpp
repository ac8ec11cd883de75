/*
 * Shows contacts as a green flash: a contact sets the intensity to full and the physics tick fades
 * it. The same intensity decides whether a contact counts as a new bounce worth reporting.
 */
#include "hazards/BlockRepul.hpp"

#include "combat/HitReport.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"

namespace game {

void blockrepul::OnStart() {
    Bloc = gameObject().get<Sprite>();
}

void blockrepul::tint(float g) {
    // Keeps the sprite's own opacity and replaces only the colour.
    if (Sprite* s = Bloc.get()) s->color = Color(0, g, 0, s->color.a);
}

void blockrepul::ContactBegin(const Contact& c) {
    // A block at rest reports the bounce; touches while it still glows are the same bounce.
    bool fresh = colorIntensity <= 0.1f;
    colorIntensity = 1;
    tint(1);
    if (fresh && c.other)
        EmitHazard(world(), EventKind::Bounce, FighterSide(*c.other, EventSide::Arena),
                   gameObject().name.c_str(), c.point);
}

void blockrepul::PhysicsTick() {
    // The fade takes about 18 ticks and stops near 0.1, leaving a faint green. Each touch during
    // it restarts the glow and so delays the next report.
    if (colorIntensity <= 0.1f) return;
    colorIntensity -= 0.05f;
    tint(colorIntensity);
}

void blockrepul::Describe(TypeBuilder<blockrepul>& t) {
    t.field("colorIntensity", &blockrepul::colorIntensity, "current flash strength, 0..1");
}

}  // namespace game
