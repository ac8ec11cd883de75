/*
 * Spends a gauge to pull the sword's body along the aim, then waits for the gauge to refill. The
 * scale runs downward: -0.96 is empty and lower values are fuller. powerAction() opens a window of
 * 100 ticks, and beforeFiring() moves the body in it from the next tick on, until the gauge passes
 * empty and zeroAtteintGaz latches.
 */
#include "weapons/Sword.hpp"

#include "engine/core/World.hpp"

namespace game {

void Sword::setGaugeColors(size_t first) {
    LineStrip* l = SwordCharge.get();
    // Both colours of the pair must exist: first = 2 needs four entries, and a shorter list leaves
    // the strip as it is.
    if (!l || SwordColor.size() < first + 2) return;
    l->startColor = SwordColor[first];
    l->endColor = SwordColor[first + 1];
}

void Sword::startWeapon() {
    startGauge();
    if (LineStrip* l = SwordCharge.get()) {
        if (l->pointCount() < 2) l->setPointCount(2);
        l->setPoint(0, {0, kEmpty, 0});
    }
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
            // Counting these steps alone, a start at -3.4 passes -0.96 on the 49th.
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

void Sword::powerAction() {
    RecupHit = 100;
    if (GameObject* g = Gaz.get()) g->setActive(true);
    setGaugeColors(2);
}

void Sword::Describe(TypeBuilder<Sword>& t) {
    DescribeGauge(t, {"the sword's body, moved by the propulsion", "propulsion speed",
                      "gauge: -0.96 empty, -3.4 full", "jet shown during the propulsion"});
    t.field("SwordColor", &Sword::SwordColor,
            "gauge colours: charged start, end; firing start, end");
}

}  // namespace game
