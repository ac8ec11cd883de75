#include "weapons/Sword.hpp"

#include "engine/core/World.hpp"
#include "fighter/Jambe.hpp"

namespace game {

void Sword::setGauge(float end) {
    if (LineStrip* l = SwordCharge.get()) {
        if (l->pointCount() < 2) l->setPointCount(2);
        l->setPoint(1, {0, end, 0});
    }
}

void Sword::setGaugeColors(size_t first) {
    LineStrip* l = SwordCharge.get();
    if (!l || SwordColor.size() < first + 2) return;
    l->startColor = SwordColor[first];
    l->endColor = SwordColor[first + 1];
}

void Sword::startWeapon() {
    InvokeRepeating("recupstate", 0.7f, 0.4f);
    if (GameObject* j = Jambe1.get()) Jambecode1 = j->get<Jambe>();
    if (GameObject* j = Jambe2.get()) Jambecode2 = j->get<Jambe>();
    if (LineStrip* l = SwordCharge.get()) {
        if (l->pointCount() < 2) l->setPointCount(2);
        l->setPoint(0, {0, kEmpty, 0});
    }
}

void Sword::recupstate() {
    if (Propulsion > kFull)
        Propulsion -= 0.2512f;
    else
        Propulsion = kFull;
    setGauge(Propulsion);
}

// The legs walk towards the aim the sword had at the end of the previous tick.
void Sword::beginTick() {
    if (Jambe* j = Jambecode1.get()) j->WeaponMoove = Powerhit;
    if (Jambe* j = Jambecode2.get()) j->WeaponMoove = Powerhit;
}

// The first 70 ticks of a propulsion keep their aim whatever the stick does.
void Sword::readDirection() {
    if (RecupHit >= 30)
        direction = Powerhit / 2;
    else
        readStick();
}

void Sword::rememberAim(Vec2 raw) {
    if (!raw.isZero()) Powerhit = raw * 2;
}

void Sword::beforeFiring() {
    timeFirsAtt += 1;
    // Gauge latch: full again after a spent propulsion restores the charged colours; until
    // it has refilled past -3.1 the legs get no walking order from the sword.
    if (Propulsion <= kFull && zeroAtteintGaz) {
        zeroAtteintGaz = false;
        setGaugeColors(0);
    } else if (zeroAtteintGaz && Propulsion > -3.1f) {
        Powerhit = {};
    }
    if (RecupHit > 0) {
        RecupHit -= 1;
        if (Propulsion <= kEmpty) {
            Propulsion += 0.0505f;
            setGauge(Propulsion);
            if (RigidBody* body = rbSword.get())
                body->movePosition(body->position() + Powerhit * speed2 * Clock::kTickPeriod);
        } else {
            Powerhit = {};
            Propulsion = kEmpty;
            if (GameObject* g = Gaz.get()) g->setActive(false);
            zeroAtteintGaz = true;
        }
    }
}

// Every release redraws the gauge; only a full one fires.
bool Sword::releaseFires() {
    setGauge(Propulsion);
    return Propulsion <= kFull && timeFirsAtt > 100;
}

void Sword::powerAction() {
    RecupHit = 100;
    if (GameObject* g = Gaz.get()) g->setActive(true);
    setGaugeColors(2);
}

void Sword::Describe(TypeBuilder<Sword>& t) {
    DescribeCommon(t, Names{nullptr, nullptr, "isBlue", "direction"});
    t.field("rbSword", &Sword::rbSword, "the sword's body, moved by the propulsion")
        .field("speed2", &Sword::speed2, "propulsion speed")
        .field("Propulsion", &Sword::Propulsion, "gauge: -0.96 empty, -3.4 full")
        .field("Gaz", &Sword::Gaz, "jet shown during the propulsion")
        .field("SwordCharge", &Sword::SwordCharge, "the visible gauge line")
        .field("SwordColor", &Sword::SwordColor,
               "gauge colours: charged start, end; firing start, end")
        .field("Jambe1", &Sword::Jambe1)
        .field("Jambe2", &Sword::Jambe2)
        .method("recupstate", &Sword::recupstate);
}

}  // namespace game
