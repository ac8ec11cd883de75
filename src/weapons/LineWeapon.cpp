#include "weapons/LineWeapon.hpp"

#include "state/LayersAndTags.hpp"

namespace game {

void LineWeapon::startLine() {
    setKnockBack(1030, 1.26f);
    // The push field around the end throws back the other side's weapons (a parry glances
    // off); it never touches the own side.
    if (RadialField* f = KnockBack.get()) f->layerMask = otherWeaponsMask();
    if (GameObject* y = YOYO.get()) TrailYOYO = y->get<ParticleEmitter>();
}

void LineWeapon::countTicks() {
    timeFirsAtt += 1;
    yoyoPower -= 1;
    Cooldown -= 1;
}

void LineWeapon::setTrail(const Color& c) {
    if (ParticleEmitter* e = TrailYOYO.get()) e->trailColor = c;
}

void LineWeapon::whileReady() {
    setTrail(isBlue ? Color(0, 1, 1, 1) : Color(1, 1, 0, 1));
    tintMarker(sideColor(0.3f));
}

void LineWeapon::freeWhenSpent(RigidBody& end) {
    if (yoyoPower <= 0 && end.constraints() != Constraints::None)
        end.setConstraints(Constraints::None);
}

void LineWeapon::brake(RigidBody& end) {
    if (stopCounter <= 0) return;
    stopCounter -= 1;
    end.setVelocity(end.velocity() / 1.4f);
}

void LineWeapon::ContactBegin(const Contact& c) {
    if (c.otherTag() != tag::kWeapon) return;
    if (RigidBody* end = rb.get()) end->setVelocity(end->velocity() / 1.3f);
    stopCounter = 3;
}

}  // namespace game
