/*
 * Plays the power attack along the Cooldown counter, which starts at 270 and serves as the clock
 * of its phases: leap above 250, slam between 210 and 250, back to normal at 150. powerAction()
 * sets the special layer and the frozen torso that timeline() undoes. Impact links the attack to
 * OverlapBegin(): it is cleared when an attack starts and set by the burst.
 */
#include "weapons/Hache.hpp"

#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void Hache::powerAction() {
    gameObject().setLayer(gameObject().layer() == layer::kBlueWeapon ? layer::kBlueSpecial
                                                                     : layer::kRedSpecial);
    // Only a free torso is frozen, and only that kind of freeze is lifted at 150, so a FreezeAll
    // set elsewhere is left alone.
    if (RigidBody* c = Corps.get())
        if (c->constraints() == Constraints::None) c->setConstraints(Constraints::FreezeRotation);
    Impact = false;
}

void Hache::timeline() {
    RigidBody* c = Corps.get();
    const float dt = Clock::kTickPeriod;
    if (Cooldown > 250) {
        if (c) c->addImpulse(Vec2{direction.x * 150, 1000} * dt);  // the leap
    } else if (cooldownBetween(210, 250)) {
        if (c) c->addImpulse(Vec2{direction.x * 150, -300} * dt);  // the slam
        if (RigidBody* body = rb.get()) body->addImpulse(Vec2{0, -500} * dt);
    }
    if (atCooldown(150)) {
        gameObject().setLayer(gameObject().layer() == layer::kBlueSpecial ? layer::kBlueWeapon
                                                                          : layer::kRedWeapon);
        if (c && c->constraints() == Constraints::FreezeRotation)
            c->setConstraints(Constraints::None);
    }
}

void Hache::OverlapBegin(const Overlap& o) {
    GameObject* burst = Montagne.get();
    // Ground met while Cooldown is above 244 is ignored, which covers the whole leap and the first
    // ticks of the slam, so the ground the fighter takes off from raises no burst.
    if (!burst || burst->activeInHierarchy() || Impact || Cooldown < 1 || Cooldown > 244) return;
    if (!tag::IsGround(o.otherTag())) return;
    play(PowerAbility, 1);
    burst->setActive(false);
    placeAtWeapon(*burst);
    burst->setPositionAndRotation(
        Vec3(gameObject().transformPoint(burstPoint), burst->position().z),
        burstUpright ? 0 : gameObject().rotation());
    burst->setActive(true);
    Impact = true;
    reportSpawn(*burst);
}

void Hache::Describe(TypeBuilder<Hache>& t) {
    DescribeCommon(t, Names{});
    t.field("Bras", &Hache::Bras, "the arm: the steering force goes here")
        .field("Corps", &Hache::Corps, "the torso: leaps and slams")
        .field("Montagne", &Hache::Montagne, "the ground burst")
        .field("burstPoint", &Hache::burstPoint, "where the burst rises, in the axe's frame")
        .field("burstUpright", &Hache::burstUpright,
               "the burst rises upright, not turned with the axe");
}

}  // namespace game
