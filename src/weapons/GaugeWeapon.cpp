/*
 * Keeps the gauge as one number that falls as it fills, drawn as the free end of a line, and
 * stores the aim doubled so that readDirection() can halve it back into a direction.
 */
#include "weapons/GaugeWeapon.hpp"

#include "engine/core/World.hpp"
#include "fighter/Jambe.hpp"

namespace game {

void GaugeWeapon::startGauge() {
    InvokeRepeating("recupstate", 0.7f, 0.4f);
    if (GameObject* j = Jambe1.get()) Jambecode1 = j->get<Jambe>();
    if (GameObject* j = Jambe2.get()) Jambecode2 = j->get<Jambe>();
}

void GaugeWeapon::setGauge(float end) {
    if (LineStrip* l = SwordCharge.get()) {
        if (l->pointCount() < 2) l->setPointCount(2);
        l->setPoint(1, {0, end, 0});
    }
}

// The test comes before the step, so the last step may overshoot: steps of 0.35 from 0 reach
// -3.15, then -3.5, and the next call puts back -3.4.
void GaugeWeapon::recupstate() {
    if (Propulsion > kFull)
        Propulsion -= refillStep();
    else
        Propulsion = kFull;
    setGauge(Propulsion);
}

void GaugeWeapon::beginTick() {
    if (Jambe* j = Jambecode1.get()) j->WeaponMoove = Powerhit;
    if (Jambe* j = Jambecode2.get()) j->WeaponMoove = Powerhit;
}

void GaugeWeapon::readDirection() {
    if (RecupHit >= 30)
        direction = Powerhit / 2;
    else
        readStick();
}

void GaugeWeapon::rememberAim(Vec2 raw) {
    if (!raw.isZero()) Powerhit = raw * 2;
}

bool GaugeWeapon::releaseFires() {
    setGauge(Propulsion);
    return Propulsion <= kFull && timeFirsAtt > 100;
}

}  // namespace game
