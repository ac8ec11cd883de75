/*
 * Toggles a sabre between single and double blade and throws a charged force power along with the
 * toggle. startWeapon looks up the hinge and the hit component that powerAction later rewrites,
 * and on the main sabre it schedules the first PowerRandom. PowerRandom draws a power, shows its
 * sign and sets powerAcitavtion; the next powerAction throws it through throwForcePower and
 * schedules the following draw. So one charge at most waits at a time, and power keeps its value
 * until it is thrown.
 */
#include "weapons/Lightsab.hpp"

#include <cmath>

#include "engine/core/World.hpp"

namespace game {

void lightsab::startWeapon() {
    mainHing = gameObject().get<HingeJoint>();
    saberStat = gameObject().get<CollisionWeapon>();
    if (MainSabre) Invoke("PowerRandom", 2);
    detachOb();
}

void lightsab::beginTick() {
    if (DoubleActive)
        if (RigidBody* body = rb.get())
            body->addImpulseAtPosition(direction * 15 * Clock::kTickPeriod,
                                       gameObject().position().xy());
}

// Only the lightning's collider is switched off here, not its object, so the effect can still be
// seen. throwForcePower turns the collider on again for the next throw.
void lightsab::beforeFiring() {
    // The lightning hurts only until the toggle's cooldown is almost over.
    if (MainSabre && atCooldown(1))
        if (GameObject* l = forceEclairPower.get())
            if (auto* box = l->get<BoxCollider>()) box->setEnabled(false);
}

// Without a game manager the factor is the one for play without health bars.
float lightsab::scale() const {
    const GameManager* gm = gManag.get();
    return gm && gm->HealthBar ? damageScaleBars : damageScale;
}

// Damage and push have separate factors. With a damageScale of 2 and a pushScale of 1, the single
// blade's 0.02 becomes 0.04 while its pushes stay 13, 17 and 4.5.
void lightsab::setStats(float damage, float member, float smallMember, float weapon) {
    CollisionWeapon* s = saberStat.get();
    if (!s) return;
    s->DAMAGE = damage * scale();
    s->chocpowerMember = member * pushScale;
    s->chocpowerSmallMember = smallMember * pushScale;
    s->chocpowerWeapon = weapon * pushScale;
}

// A waiting charge gives the name even though the same release also toggles the blade.
const char* lightsab::abilityName() const {
    if (!MainSabre) return nullptr;
    if (powerAcitavtion) return power == 0 ? "lightning" : "force punch";
    return DoubleActive ? "single blade" : "double blade";  // what this release turns it into
}

void lightsab::powerAction() {
    if (!MainSabre) return;
    BoxCollider* box = gameObject().get<BoxCollider>();
    HingeJoint* hinge = mainHing.get();
    if (DoubleActive) {
        DoubleActive = false;
        // The collider must follow the blade: 5.01 long when single, 8.09 and shifted further down
        // when double.
        if (box) {
            box->setOffset({0, -0.0724f});
            box->setSize({0.27f, 5.011055f});
        }
        if (GameObject* other = AutreSabre.get()) {
            // The second sabre is moved here before it is shown, or it would reappear where it was
            // when the double blade replaced it.
            other->setPosition(gameObject().position());
            other->setActive(true);
        }
        if (GameObject* app = doubleSabreApp.get()) app->setActive(false);
        setStats(0.02f, 13, 17, 4.5f);
        if (hinge) hinge->setLimits(-90, 90);
    } else {
        DoubleActive = true;
        if (box) {
            box->setOffset({0, -1.610428f});
            box->setSize({0.27f, 8.0871f});
        }
        if (GameObject* other = AutreSabre.get()) other->setActive(false);
        if (GameObject* app = doubleSabreApp.get()) app->setActive(true);
        setStats(0.05f, 17, 22, 6.5f);
        if (hinge) hinge->setLimits(-180, 180);
    }
    if (powerAcitavtion) {
        // The next draw is scheduled only once a charge is spent, so an unused charge waits for as
        // long as it takes and is never replaced.
        powerAcitavtion = false;
        throwForcePower();
        Invoke("PowerRandom", 5);
    }
}

void lightsab::throwForcePower() {
    // Degrees from the x axis, less 90 because the effect points along its own y axis at angle 0.
    // An aim of (0, 1) gives 90 - 90 = 0, and (1, 0) gives -90.
    float angle = std::atan2(Power.y, Power.x) * 57.29578f - 90;
    Vec2 at = rb ? rb->position() : gameObject().position().xy();
    bool lightning = power == 0;
    if (GameObject* sign = (lightning ? forceEclair : forcePunch).get()) sign->setActive(false);
    GameObject* p = (lightning ? forceEclairPower : forcePunchPower).get();
    if (p) {
        p->setPositionAndRotation(Vec3(at, p->position().z), angle);
        // Switching off and on restarts an effect that is still showing from its last throw. The
        // collider is enabled in between, so it is ready when the object appears.
        p->setActive(false);
        if (auto* box = p->get<BoxCollider>()) box->setEnabled(true);
        p->setActive(true);
        reportSpawn(*p);
    }
    if (lightning)
        play(PowerAbilityElectric, 0.7f);
    else
        play(PowerAbilityForcePunch, 0.8f);
}

void lightsab::PowerRandom() {
    power = world().random().rangeInt(0, 1);
    if (power == 0) {
        if (GameObject* s = forceEclair.get()) s->setActive(true);
        play(PowerAbilityElectric, 0.2f);
    } else {
        if (GameObject* s = forcePunch.get()) s->setActive(true);
        play(PowerAbilityForcePunch, 0.6f);
    }
    powerAcitavtion = true;
}

void lightsab::Describe(TypeBuilder<lightsab>& t) {
    DescribeCommon(t, Names{"Power", nullptr});
    t.field("MainSabre", &lightsab::MainSabre, "this sabre toggles and carries the force powers")
        .field("DoubleActive", &lightsab::DoubleActive, "the double blade is on")
        .field("AutreSabre", &lightsab::AutreSabre, "the second single sabre")
        .field("doubleSabreApp", &lightsab::doubleSabreApp, "the double blade's look")
        .field("forceEclair", &lightsab::forceEclair, "sign of a charged lightning")
        .field("forceEclairPower", &lightsab::forceEclairPower,
               "the lightning, with a box collider")
        .field("forcePunch", &lightsab::forcePunch, "sign of a charged force punch")
        .field("forcePunchPower", &lightsab::forcePunchPower,
               "the force punch, with a box collider")
        .field("PowerAbilityElectric", &lightsab::PowerAbilityElectric)
        .field("PowerAbilityForcePunch", &lightsab::PowerAbilityForcePunch)
        .field("damageScale", &lightsab::damageScale, "factor on the toggle's DAMAGE values")
        .field("damageScaleBars", &lightsab::damageScaleBars,
               "factor on the toggle's DAMAGE values with health bars on")
        .field("pushScale", &lightsab::pushScale, "factor on the toggle's push values")
        .method("PowerRandom", &lightsab::PowerRandom);
}

}  // namespace game
