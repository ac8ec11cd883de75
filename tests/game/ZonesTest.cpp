// Knock bursts, damage zones and the pass-through body parts.
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "combat/CharHP.hpp"
#include "combat/ColisionAera.hpp"
#include "combat/KnockBackWeapon.hpp"
#include "combat/TraverseCol.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/Equilibre.hpp"

namespace game::test {
namespace {

using sf::Vec2;

// Feeds hand-made contact and overlap records straight into the knock, damage-zone and
// pass-through behaviours, then checks the life, momentum, layer, colour or stun that results. No
// physical collision is needed, so a case fixes exactly what was touched, where and how fast. The
// sandbox has no gravity, which leaves the knock as the source of the velocities measured. The
// usual order is to build the objects and set their values, tick once so the behaviours are set
// up, send the hit, and tick again where a countdown or the physics must advance.
struct ZonesRig : Sandbox {
    ZonesRig() {
        world().physics().setGravity({0, 0});
        world().addComponent<sf::SoundPlayer>(object("SoundEffect"));
    }
    // A fighter root with a life record and one part on `layer` tagged `tag`.
    sf::GameObject* part(int layer, const char* tag, CharHP** life = nullptr) {
        // The life record sits on the root and the part is its child, so a zone handed the part
        // has to reach the life through the parent. Callers that don't check the life can leave
        // `life` null.
        sf::GameObject* root = object("Fighter");
        auto* hp = world().addBehaviour<CharHP>(root);
        if (life) *life = hp;
        sf::GameObject* p = object("Part", {0, 0}, root);
        p->setLayer(layer);
        p->tag = tag;
        return p;
    }
    static sf::Contact contact(sf::GameObject* o, Vec2 point = {}, Vec2 relVel = {}) {
        sf::Contact c;
        c.other = o;
        c.point = point;
        c.relativeVelocity = relVel;
        return c;
    }
    static sf::Overlap overlap(sf::GameObject* o) {
        sf::Overlap v;
        v.other = o;
        return v;
    }
};

TEST(KnockBack, BurstOnBodiesAndRecoilOnWeapons) {
    for (const char* tag : {"tete", "membre", "pointfaible", "arme", "sol"}) {
        SCOPED_TRACE(tag);
        ZonesRig rig;
        sf::GameObject* burst = rig.object("Burst", {-30, 0});
        auto* field = rig.world().addComponent<sf::RadialField>(burst);
        field->forceMagnitude = 5;
        // The burst starts inactive, far from the contact and with a magnitude of 5, so its
        // activation, its new position and a magnitude of 0 can each be told from the starting
        // state.
        burst->setActive(false);
        sf::GameObject* arm = rig.object("Arm", {-1, 0});
        sf::GameObject* torsoObj = rig.object("Torso", {0, 10});
        auto* torso = rig.world().addComponent<sf::RigidBody>(torsoObj);
        torso->setMass(10);
        sf::GameObject* blade = rig.object("Blade", {0, 0});
        auto* bladeBody = rig.world().addComponent<sf::RigidBody>(blade);
        auto* k = rig.world().addBehaviour<KnockBackWeapon>(blade);
        k->explosion = burst;
        k->bras = arm;
        k->corps = torso;
        rig.ticks(1);
        sf::GameObject* other = rig.object("Other", {2, 3});
        other->tag = tag;
        k->ContactBegin(ZonesRig::contact(other, {1, 1}));
        rig.ticks(1);
        std::string t = tag;
        // Three outcomes are expected: a body tag sets off the burst at 1000 with no recoil,
        // "arme" activates it at 0 and recoils, and "sol" leaves everything alone.
        bool body = t != "arme" && t != "sol";
        EXPECT_EQ(burst->activeSelf(), t != "sol");
        if (t != "sol") {
            EXPECT_EQ(burst->position().xy(), Vec2(1, 1));
            EXPECT_FLOAT_EQ(field->forceMagnitude, body ? 1000 : 0);
        }
        // Recoil away from the other weapon, measured from the arm: u = (3, 3) / |(3, 3)|.
        float recoil = t == "arme" ? 1 : 0;
        float u = 0.70710678f;
        // Velocity times mass gives back the impulse, whatever mass the blade has. For "arme" the
        // blade gets 30 * 0.7071 = 21.21 and the torso 100 * 0.7071 = 70.71 on each axis, both
        // negative because the other weapon lies up and to the right of the arm. One axis per body
        // is enough, as both parts of u are equal.
        EXPECT_NEAR(bladeBody->velocity().x * bladeBody->mass(), -30 * u * recoil, 1e-3f);
        EXPECT_NEAR(torso->velocity().y * torso->mass(), -100 * u * recoil, 1e-3f);
    }
}

struct AreaCase {
    bool blueOnly, redOnly, throughPassing, trigger;
    int layer;
    bool hurts;
};

// Layer 8 is a blue part, 11 a red one and 20 a part that is passing through. The blue-only and
// red-only flags each spare the other side, and layer 20 is hurt only with the passing flag set.
const AreaCase kAreas[] = {
    {false, false, false, true, 8, true},    {false, false, false, true, 11, true},
    {true, false, false, true, 11, false},   {true, false, false, true, 8, true},
    {false, true, false, true, 8, false},    {false, true, false, false, 11, true},
    {false, false, false, true, 20, false},  {false, false, true, true, 20, true},
    {false, false, true, false, 20, false},  // passing parts are hurt by overlaps only
    {false, false, false, false, 10, false},
};

TEST(DamageZone, WhoItHurts) {
    for (const AreaCase& c : kAreas) {
        SCOPED_TRACE(std::string(c.trigger ? "overlap" : "contact") + " on " +
                     std::to_string(c.layer) + (c.blueOnly ? ", blue only" : "") +
                     (c.redOnly ? ", red only" : "") + (c.throughPassing ? ", passing" : ""));
        // A new rig for each row keeps the pause started by one hit from sparing the part in the
        // next row.
        ZonesRig rig;
        auto* zone = rig.world().addBehaviour<ColisionAera>(rig.object("Zone"));
        zone->DAMAGE = 0.6f;
        zone->ContactBlue = c.blueOnly;
        zone->ContactRed = c.redOnly;
        zone->perceInvicible = c.throughPassing;
        rig.ticks(1);
        CharHP* life = nullptr;
        sf::GameObject* p = rig.part(c.layer, "tete", &life);
        if (c.trigger)
            zone->OverlapBegin(ZonesRig::overlap(p));
        else
            zone->ContactBegin(ZonesRig::contact(p));
        // A "tete" part loses 0.5 of its full life of 1 to a DAMAGE of 0.6, so the loss is not the
        // raw DAMAGE.
        EXPECT_NEAR(life->Hp, c.hurts ? 0.5f : 1, 1e-6f);
        // This test sets no DefaultTime, so 30 is the zone's own pause. A spared part must leave
        // it at 0, or a harmless touch would block the next real hit.
        EXPECT_EQ(zone->time, c.hurts ? 30 : 0);
    }
}

TEST(DamageZone, HurtsOncePerPauseThenRearms) {
    for (bool keepCollider : {false, true}) {
        SCOPED_TRACE(keepCollider ? "collider kept" : "collider removed");
        ZonesRig rig;
        sf::GameObject* o = rig.object("Zone");
        auto* box = rig.world().addComponent<sf::BoxCollider>(o);
        box->setTrigger(true);
        auto* zone = rig.world().addBehaviour<ColisionAera>(o);
        zone->DAMAGE = 0.3f;
        zone->DefaultTime = 10;
        // The flag works against its name: with RemoveCollider true the box stays enabled during
        // the pause, and with false it is switched off until the zone is armed again.
        zone->RemoveCollider = keepCollider;
        zone->Sound = true;
        // All three slots hold the same clip, so the count of one play holds whichever slot the
        // zone uses.
        zone->ColSound1 = zone->ColSound2 = zone->ColSound3 = rig.clip("zone_hit1");
        rig.ticks(2);
        EXPECT_FALSE(zone->enabled());  // armed
        CharHP *first = nullptr, *second = nullptr;
        sf::GameObject* a = rig.part(8, "pointfaible", &first);
        sf::GameObject* b = rig.part(11, "membre", &second);
        zone->OverlapBegin(ZonesRig::overlap(a));
        zone->OverlapBegin(ZonesRig::overlap(b));  // the same pause: spared
        // The tag scales the loss: a DAMAGE of 0.3 costs a "pointfaible" part 0.2 and, further
        // down, a "membre" part 0.15.
        EXPECT_NEAR(first->Hp, 0.8f, 1e-6f);
        EXPECT_EQ(second->Hp, 1);
        EXPECT_EQ(rig.played("zone_hit1"), 1);
        EXPECT_FLOAT_EQ(rig.sounds().played.back().volume, 0.3f);
        // The zone is enabled only while its pause runs. Disabled means armed, and its hit methods
        // still work when called in that state.
        EXPECT_TRUE(zone->enabled());
        EXPECT_EQ(box->enabled(), keepCollider);
        rig.ticks(9);
        // Nine of the ten ticks have passed, so the zone must still spare the part, even though
        // this one has not been hurt yet.
        zone->OverlapBegin(ZonesRig::overlap(b));
        EXPECT_EQ(second->Hp, 1);
        rig.ticks(1);  // the pause is over; the collider comes back in the next tick
        EXPECT_EQ(zone->time, 0);
        EXPECT_EQ(box->enabled(), keepCollider);
        rig.ticks(1);
        EXPECT_FALSE(zone->enabled());
        EXPECT_TRUE(box->enabled());
        zone->OverlapBegin(ZonesRig::overlap(b));
        EXPECT_NEAR(second->Hp, 0.85f, 1e-6f);
        // A solid contact hurts the same way but never touches the collider.
        rig.ticks(12);
        // Twelve ticks cover the pause of ten and the tick that arms the zone again, so this hit
        // counts.
        zone->ContactBegin(ZonesRig::contact(a));
        EXPECT_NEAR(first->Hp, 0.6f, 1e-6f);
        EXPECT_TRUE(box->enabled());
    }
}

TEST(DamageZone, BlueZoneHurtsTheOpponentsInTwoPlayerSurvival) {
    ZonesRig rig;
    // Both flags have to be set before the zone is activated, because it exchanges its blue and
    // red flags while starting up.
    rig.state()->Survival = rig.state()->TwoPlayerSurvival = true;
    sf::GameObject* o = rig.object("Zone");
    o->setActive(false);  // its authored values are in place before its first hook
    auto* zone = rig.world().addBehaviour<ColisionAera>(o);
    zone->DAMAGE = 0.6f;
    zone->ContactBlue = true;
    o->setActive(true);
    rig.ticks(1);
    EXPECT_FALSE(zone->ContactBlue);
    EXPECT_TRUE(zone->ContactRed);
    CharHP *blue = nullptr, *red = nullptr;
    zone->OverlapBegin(ZonesRig::overlap(rig.part(8, "tete", &blue)));
    EXPECT_EQ(blue->Hp, 1);
    // The blue part was spared and so started no pause, which lets this overlap hurt at once
    // without any ticks between.
    zone->OverlapBegin(ZonesRig::overlap(rig.part(11, "tete", &red)));
    EXPECT_NEAR(red->Hp, 0.5f, 1e-6f);
    // Shown again later, it does not swap back.
    zone->gameObject().setActive(false);
    zone->gameObject().setActive(true);
    EXPECT_TRUE(zone->ContactRed);
    EXPECT_FALSE(zone->ContactBlue);
}

// A body part of the blue fighter with its two torso balance controllers.
struct PartRig : ZonesRig {
    TraverseCol* pass = nullptr;
    sf::GameObject* part = nullptr;
    Equilibre* torso[2] = {};
    explicit PartRig(bool red = false, bool opponent = false) {
        state()->skinColor = {0.1f, 0.2f, 0.9f, 1};
        state()->skinColor2 = {0.9f, 0.2f, 0.1f, 1};
        const char* names[2] = {red ? "Corps d" : "Corps", red ? "Corps 2 d" : "Corps 2"};
        for (int i = 0; i < 2; ++i) {
            // The torsos are never handed to the TraverseCol, which has to find them itself, so
            // these object names must match the side chosen by `red`.
            torso[i] = world().addBehaviour<Equilibre>(object(names[i]));
            torso[i]->setEnabled(false);
        }
        part = object("Bras");
        part->setLayer(red ? 11 : 8);
        world().addComponent<sf::Sprite>(part);
        pass = world().addBehaviour<TraverseCol>(part);
        // Player1 and AiPart are assigned after the behaviour is added but before the first tick.
        // The tint depends on them, so moving that tick earlier would lose them.
        pass->Player1 = red;
        pass->AiPart = opponent;
        ticks(1);
    }
};

TEST(PassThrough, TintByFighter) {
    struct Case {
        bool red, opponent;
        sf::Color color;
    };
    // Black needs both flags: an opponent part on the blue side keeps skinColor, and a red part
    // that is no opponent takes skinColor2.
    for (Case c :
         {Case{false, false, {0.1f, 0.2f, 0.9f, 1}}, Case{true, false, {0.9f, 0.2f, 0.1f, 1}},
          Case{true, true, {0, 0, 0, 1}}, Case{false, true, {0.1f, 0.2f, 0.9f, 1}}}) {
        PartRig rig(c.red, c.opponent);
        EXPECT_EQ(rig.part->get<sf::Sprite>()->color, c.color);
        EXPECT_FALSE(rig.pass->enabled());
    }
}

TEST(PassThrough, FourthBumpPassesThroughForEightyTicks) {
    PartRig rig;
    sf::GameObject* other = rig.object("Other");
    other->setLayer(11);
    // Each bump adds 20 to the count and passing starts at 70, so three bumps reach 60 and the
    // part stays solid. The fourth makes 80, which then falls by one a tick.
    for (int bump = 1; bump <= 3; ++bump) {
        rig.pass->ContactBegin(ZonesRig::contact(other));
        rig.ticks(5);  // the counter never decays while solid
        EXPECT_EQ(rig.part->layer(), 8) << bump;
    }
    rig.pass->ContactBegin(ZonesRig::contact(other));
    EXPECT_EQ(rig.part->layer(), 20);
    rig.ticks(79);
    EXPECT_EQ(rig.part->layer(), 20);
    rig.ticks(1);
    EXPECT_EQ(rig.part->layer(), 8);
    EXPECT_FALSE(rig.pass->enabled());
    // A bump while passing lengthens it by 20 ticks.
    for (int bump = 0; bump < 4; ++bump)
        rig.pass->ContactBegin(ZonesRig::contact(other));
    // After 40 ticks the count is down from 80 to 40. The extra bump raises it to 60, hence the 59
    // ticks still passing and the change back on the next.
    rig.ticks(40);
    rig.pass->ContactBegin(ZonesRig::contact(other));
    rig.ticks(59);
    EXPECT_EQ(rig.part->layer(), 20);
    rig.ticks(1);
    EXPECT_EQ(rig.part->layer(), 8);
    // The part passes from a count of 70 on.
    rig.pass->invincib = 50;
    rig.pass->ContactBegin(ZonesRig::contact(other));
    EXPECT_EQ(rig.part->layer(), 20);
}

TEST(PassThrough, WeaponHitStunsBothTorsoParts) {
    struct Case {
        float squaredSpeed, stun;
    };
    // The expected stun is 136 plus the squared speed divided by 29, capped at 340: 290 gives 136
    // + 10 = 146, 5916 gives 136 + 204 = 340 exactly, and 20000 would go far beyond the cap.
    for (Case c : {Case{0, 136}, Case{290, 146}, Case{5916, 340}, Case{20000, 340}}) {
        SCOPED_TRACE(c.squaredSpeed);
        PartRig rig;
        sf::GameObject* blade = rig.object("Blade");
        blade->tag = "arme";
        blade->setLayer(12);
        // Starting one torso at 4 shows that the stun is added to what is left, and that the cap
        // limits the added amount, not the sum: 344 is allowed.
        rig.torso[0]->stun = 4;
        rig.pass->ContactBegin(ZonesRig::contact(blade, {}, {std::sqrt(c.squaredSpeed), 0}));
        EXPECT_NEAR(rig.torso[0]->stun, 4 + c.stun, 1e-2f);
        EXPECT_NEAR(rig.torso[1]->stun, c.stun, 1e-2f);
        EXPECT_EQ(rig.part->layer(), 8);  // a weapon is no fighter's body part
    }
}

}  // namespace
}  // namespace game::test
