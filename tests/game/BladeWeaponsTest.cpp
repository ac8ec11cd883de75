// The blade, heavy and pole weapons in a real duel: the katana's dragon, the dagger's dashes,
// the laser sword's toggle and force powers, the axe's burst, the scythe's flames and circle,
// the saw's long blade, the hammer's gauge and heavy head, the pickaxe's gadgets, the lance's
// charged thrust and the spear's spin; and what each reports to --events.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "AppRun.hpp"
#include "GameFixture.hpp"
#include "combat/ColisionAera.hpp"
#include "combat/CollisionWeapon.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "weapons/Faux.hpp"
#include "weapons/Follow.hpp"
#include "weapons/Hache.hpp"
#include "weapons/Hammer.hpp"
#include "weapons/JoystickFollow.hpp"
#include "weapons/Katana.hpp"
#include "weapons/Knife.hpp"
#include "weapons/Lance.hpp"
#include "weapons/Lancier.hpp"
#include "weapons/Lightsab.hpp"
#include "weapons/Pioche.hpp"
#include "weapons/SCi.hpp"

namespace game::test {
namespace {

using sf::Vec2;

// A duel with the blue fighter holding `blue` against a sword; blue's stick is scripted.
// Health bars are on, so that a stray hit does not end the round (and reload the scene).
struct Duel : Game {
    // The weapon numbers and health bars are set after boot() and before duel(), so the duel
    // starts with them already chosen. The red side holds weapon 1. Two ticks pass before the test
    // gets control, so tests that count ticks begin from a running duel.
    explicit Duel(int blue, uint64_t seed = 1) : Game(seed) {
        boot();
        state()->weaponB = blue;
        state()->weaponR = 1;
        state()->HealthBar = true;
        duel();
        ticks(2);
    }
    // PlayerOneOrTwo is false on the blue side, hence the default of red = false. The first match
    // wins, so this cannot tell apart two components of the same type on one fighter; the laser
    // sword tests loop over both sabres themselves. The result is null when that side holds no W.
    template <class W>
    W* weapon(bool red = false) {
        for (W* w : world().findAll<W>(false))
            if (w->PlayerOneOrTwo == red) return w;
        return nullptr;
    }
    // An empty optional means the stick is let go, which differs from a stick held at zero.
    void stick(std::optional<Vec2> v) { input().setScriptStick(0, v); }
    // Pushes the stick out for a few ticks and lets it go: one release.
    void release(Vec2 aim = {1, 0}) {
        // Three ticks out and one tick released. The power fires within that last tick, so a
        // caller sees the state at the end of the release tick, with one step of any per-tick
        // change already applied.
        stick(aim);
        ticks(3);
        stick(std::nullopt);
        ticks(1);
    }
    // Past the first 100 ticks, when a power attack can be armed.
    void warmUp() {
        // Does nothing when the clock is already past 110, so it is harmless to call late.
        while (world().clock().tickCount < 110)
            ticks(1);
    }
    // Makes a stand-alone object with a given layer and tag, for tests that call contact handlers
    // directly. It is parked at (40, 40), away from the fighters, and gets a body because
    // ContactWith passes that body on.
    sf::GameObject* probe(const char* name, int layer, const char* tag = "") {
        sf::GameObject* o = world().createObject(name);
        o->setLayer(layer);
        o->tag = tag;
        o->setPosition({40, 40, 0});
        world().addComponent<sf::RigidBody>(o);
        world().addComponent<sf::CircleCollider>(o);
        return o;
    }
    // Builds a contact by hand, so a handler can be tested without steering two bodies into each
    // other. Three fields are filled; the contact point is simply the centre of the object.
    static sf::Contact ContactWith(sf::GameObject* o) {
        sf::Contact c;
        c.other = o;
        c.otherBody = o->get<sf::RigidBody>();
        c.point = o->position().xy();
        return c;
    }
};

// The dragon starts with 3 hp. The handler is called directly, so the number of contacts is exact,
// which a simulated collision would not guarantee.
TEST(Katana, ThreeWeaponContactsStopTheDragonBodyContactsNever) {
    Duel d(14);
    d.warmUp();
    katana* k = d.weapon<katana>();
    ASSERT_NE(k, nullptr);
    d.release();
    sf::GameObject* dragon = k->Dragon.get();
    ASSERT_TRUE(dragon && dragon->activeSelf());
    auto* follow = dragon->get<JoystickFollow>();
    sf::GameObject* body = d.probe("Body", 11);
    sf::GameObject* blade = d.probe("Blade", 12, "arme");
    // Ten body contacts are far more than the three hits the dragon can take, so a body contact
    // that cost hp would be noticed.
    for (int i = 0; i < 10; ++i)
        follow->ContactBegin(Duel::ContactWith(body));
    EXPECT_TRUE(dragon->activeSelf());
    // Two weapon contacts bring hp from 3 to 1 and leave the dragon flying; the third brings it to
    // 0 and switches it off.
    follow->ContactBegin(Duel::ContactWith(blade));
    follow->ContactBegin(Duel::ContactWith(blade));
    EXPECT_TRUE(dragon->activeSelf());
    EXPECT_EQ(follow->hp, 1);
    follow->ContactBegin(Duel::ContactWith(blade));
    EXPECT_FALSE(dragon->activeSelf());
}

TEST(Katana, AReleaseRelaunchesTheFlyingDragonFromTheBladeAndBoostsSteering) {
    Duel d(14);
    d.warmUp();
    katana* k = d.weapon<katana>();
    // Read before the release, because the release multiplies maniment by 9 and the end of the
    // boost has to restore exactly this value.
    const float base = k->maniment;
    d.release();
    sf::GameObject* dragon = k->Dragon.get();
    EXPECT_FLOAT_EQ(k->maniment, base * 9);
    EXPECT_EQ(k->Cooldown, 375);
    d.ticks(100);
    auto* follow = dragon->get<JoystickFollow>();
    ASSERT_TRUE(dragon->activeSelf());
    EXPECT_GT((dragon->position().xy() - k->gameObject().position().xy()).magnitude(), 4);
    // The counter rises by one per tick: the release tick and 100 more make 101.
    EXPECT_NEAR(follow->count, 101, 1);
    // The agility ends 148 ticks after the release, as its counter passes from 3 to 2.
    d.ticks(47);
    EXPECT_FLOAT_EQ(k->maniment, base * 9);
    d.ticks(1);
    EXPECT_FLOAT_EQ(k->maniment, base);
    EXPECT_FALSE(k->fire->activeSelf());
    // Released again while it still flies: the same dragon starts afresh at the blade.
    k->Cooldown = 1;
    // With the cooldown forced to 1, this single tick ends it, so the next push can arm the attack
    // without waiting out the rest of the 375 ticks.
    d.ticks(1);
    d.stick(Vec2{0, 1});
    d.ticks(2);
    d.stick(std::nullopt);
    sf::Vec2 at;
    // The blade moves during the physics step, so its position is captured just before the step of
    // the release tick. That is the place the dragon is launched from, and comparing with the
    // later position would add the blade's own movement. The hook refers to local variables and is
    // removed right after the tick.
    d.world().beforePhysicsStep = [&] { at = k->gameObject().position().xy(); };
    d.ticks(1);
    d.world().beforePhysicsStep = nullptr;
    // The relaunch reuses the same object, so its old state must be reset: the counter restarts
    // and hp is back to 3 instead of carrying over.
    EXPECT_EQ(k->Dragon.get(), dragon);
    EXPECT_TRUE(dragon->activeSelf());
    EXPECT_LT((dragon->position().xy() - at).magnitude(), 1.0f);
    EXPECT_LE(follow->count, 1);
    EXPECT_EQ(follow->hp, 3);
}

TEST(Dagger, SecondDashIsStrongerAndIsFollowedByTheLongWait) {
    Duel d(12);
    d.warmUp();
    Knife* k = d.weapon<Knife>();
    ASSERT_NE(k, nullptr);
    sf::RigidBody* torso = k->corps.get();
    struct Dash {
        float factor;
        int cooldownAfter;
    };
    // Both dashes run on the same fighter and the order matters: the first leaves numberOfUlt at
    // 1, which makes the next one the strong dash of 60, and that one puts the count back to 0.
    for (Dash want : {Dash{35, 0}, Dash{60, 200}}) {
        SCOPED_TRACE(want.factor);
        float speed = 0;
        d.world().beforePhysicsStep = [&] {
            // The speed is sampled in one chosen tick, before the physics step, so that gravity or
            // a collision in that step cannot blur the comparison with the dash factor.
            if (k->Dash && k->Cooldown == 19) speed = torso->velocity().magnitude();
        };
        d.release();
        EXPECT_TRUE(k->Dash);
        d.ticks(15);  // to Cooldown 5: the dash ends
        d.world().beforePhysicsStep = nullptr;
        EXPECT_FALSE(k->Dash);
        EXPECT_NEAR(speed, want.factor, 0.01f);
        if (want.cooldownAfter) {
            EXPECT_EQ(k->Cooldown, 200);
            EXPECT_EQ(k->numberOfUlt, 0);
        } else {
            EXPECT_EQ(k->numberOfUlt, 1);
            // The cooldown stood at 5, so six ticks take it past zero and the second dash can be
            // armed.
            d.ticks(6);  // the short wait of 20 ticks is over
            EXPECT_LE(k->Cooldown, 0);
        }
    }
    // Nothing can be armed during the 200 ticks.
    d.stick(Vec2{1, 0});
    // The stick stays pushed throughout. After 150 of the 200 ticks the attack is still not armed;
    // 60 more make 210, and it arms without a new push.
    d.ticks(150);
    EXPECT_FALSE(k->PowerhitReady);
    d.ticks(60);
    EXPECT_TRUE(k->PowerhitReady);
}

TEST(LaserSword, ToggleSwapsTheBladesAndOnlyTheMainSabreDoesSo) {
    Duel d(25);
    d.warmUp();
    lightsab* main = nullptr;
    lightsab* other = nullptr;
    // The conditional picks which of the two pointers receives the sabre. This has to happen
    // before the toggle, which deactivates the second sabre.
    for (lightsab* s : d.world().findAll<lightsab>(false))
        (s->MainSabre ? main : other) = s;
    ASSERT_TRUE(main && other);
    // The timer is cancelled and the flag cleared so that no force power is ready; otherwise the
    // release could fire one instead of toggling the blades.
    main->CancelInvoke("PowerRandom");
    main->powerAcitavtion = false;
    auto* box = main->gameObject().get<sf::BoxCollider>();
    d.release();
    EXPECT_TRUE(main->DoubleActive);
    EXPECT_FLOAT_EQ(box->size.y, 8.0871f);
    EXPECT_FALSE(other->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(main->mainHing->upperAngle, 180);
    EXPECT_FLOAT_EQ(main->saberStat->DAMAGE, 0.05f * main->damageScaleBars);
    // Twelve ticks let the toggle's cooldown run out, so that the next release counts.
    d.ticks(12);
    d.release();
    EXPECT_FALSE(main->DoubleActive);
    EXPECT_FLOAT_EQ(box->size.y, 5.011055f);
    EXPECT_TRUE(other->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(main->mainHing->upperAngle, 90);
    EXPECT_FLOAT_EQ(main->saberStat->DAMAGE, 0.02f * main->damageScaleBars);
    // The second sabre only sounds and cools down 10 ticks (the main one, cooling, stays).
    main->Cooldown = 100;
    int before = d.played("saber_power");
    d.ticks(12);
    d.release();
    EXPECT_EQ(other->Cooldown, 10);
    EXPECT_EQ(d.played("saber_power") - before, 1);
    EXPECT_FALSE(main->DoubleActive);
    EXPECT_TRUE(other->gameObject().activeSelf());
}

TEST(LaserSword, LightningHurtsOnlyUntilTheToggleCooldownReachesOne) {
    Duel d(25);
    d.warmUp();
    lightsab* main = nullptr;
    for (lightsab* s : d.world().findAll<lightsab>(false))
        if (s->MainSabre) main = s;
    main->CancelInvoke("PowerRandom");
    // Power 0 selects the lightning and the flag arms it. The timer is cancelled first so that it
    // cannot change the choice. Firing clears the flag and starts the timer again, as checked
    // below.
    main->power = 0;
    main->powerAcitavtion = true;
    d.release({0, 1});
    sf::GameObject* bolt = main->forceEclairPower.get();
    ASSERT_TRUE(bolt->activeSelf());
    auto* box = bolt->get<sf::BoxCollider>();
    EXPECT_TRUE(box->enabled());
    EXPECT_NEAR(bolt->rotation(), 0, 1e-3f);  // aimed up: the aim's angle minus 90
    EXPECT_FALSE(main->powerAcitavtion);
    EXPECT_TRUE(main->IsInvoking("PowerRandom"));
    // The toggle cooldown doubles as the life of the lightning's hit area: the collider must be
    // off by the time the cooldown reads 1, before it has run out.
    while (main->Cooldown > 1)
        d.ticks(1);
    EXPECT_FALSE(box->enabled());
}

// The cooldown stands for the moment within the attack at which the axe head meets the tagged
// object.
struct BurstCase {
    const char* tag;
    int cooldown;
    bool bursts;
};

TEST(Axe, OneGroundBurstPerAttackOnGroundOrBouncyGround) {
    // The cases bracket the window in which a burst is allowed: 244 and 1 are inside, 250 and 0
    // outside. Within the window the tag decides, and a wall ("mur") raises nothing.
    const BurstCase cases[] = {{"sol", 200, true},  {"rebond", 200, true}, {"mur", 200, false},
                               {"sol", 250, false}, {"sol", 244, true},    {"sol", 1, true},
                               {"sol", 0, false}};
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.cooldown));
        Duel d(19);
        Hache* axe = d.weapon<Hache>();
        ASSERT_NE(axe, nullptr);
        sf::GameObject* ground = d.probe("Ground", 10, c.tag);
        // Setting the cooldown and Impact directly stands in for a real attack, so no warm-up or
        // release is needed. A fresh duel per case keeps an earlier burst from leaking into the
        // next.
        axe->Cooldown = c.cooldown;
        axe->Impact = false;
        sf::Overlap o;
        o.other = ground;
        axe->OverlapBegin(o);
        sf::GameObject* burst = axe->Montagne.get();
        EXPECT_EQ(burst->activeSelf(), c.bursts);
        EXPECT_EQ(axe->Impact, c.bursts);
        if (!c.bursts) continue;
        // A second ground contact in the same attack raises none.
        sf::Vec3 at = burst->position();
        // The burst is already active, so its active flag could not reveal a second one. Moving
        // the axe by 3 first means a repeated burst would show up at a different x.
        axe->gameObject().setPosition(axe->gameObject().position() + sf::Vec3{3, 0, 0});
        axe->OverlapBegin(o);
        EXPECT_EQ(burst->position().x, at.x);
    }
}

TEST(Axe, LeapThenSlamOnTheSpecialLayer) {
    Duel d(19);
    d.warmUp();
    Hache* axe = d.weapon<Hache>();
    sf::RigidBody* torso = axe->Corps.get();
    d.release();
    EXPECT_EQ(axe->gameObject().layer(), 18);
    EXPECT_EQ(torso->constraints(), sf::Constraints::FreezeRotation);
    float up = 0, down = 0;
    // The cooldown serves as the attack's clock: above 250 the fighter rises, below 250 it is
    // driven down. The tick at exactly 250 is the change-over and counts for neither.
    while (axe->Cooldown > 210) {
        d.ticks(1);
        if (axe->Cooldown > 250) up = std::max(up, torso->velocity().y);
        if (axe->Cooldown < 250) down = std::min(down, torso->velocity().y);
    }
    EXPECT_GT(up, 5);     // the leap
    EXPECT_LT(down, -2);  // the slam
    // By cooldown 150 the axe must be back on layer 9 and the torso free to rotate; the special
    // layer and the rotation lock last only for the attack.
    while (axe->Cooldown > 150)
        d.ticks(1);
    EXPECT_EQ(axe->gameObject().layer(), 9);
    EXPECT_EQ(torso->constraints(), sf::Constraints::None);
}

TEST(Scythe, AReleaseWithoutFlamesOnlyOpensTheShrinkingCircle) {
    Duel d(17);
    d.warmUp();
    Faux* f = d.weapon<Faux>();
    ASSERT_NE(f, nullptr);
    for (auto& r : f->Fire)
        r->setActive(false);  // no flame gathered yet
    f->CancelInvoke("ReleaseFlame");
    d.release();
    sf::GameObject* circle = f->ObjectEnvoi.get();
    ASSERT_TRUE(circle->activeSelf());
    auto* c = circle->get<sf::CircleCollider>();
    // The release tick has already shrunk the circle once, from 15 to 14.84.
    EXPECT_NEAR(c->radius, 15 - 0.16f, 1e-4f);
    for (auto& r : f->Fire)
        EXPECT_FALSE(r->activeSelf());
    d.ticks(50);
    // Fifty more ticks make 51 steps of 0.16, or 8.16, which leaves a radius of 6.84.
    EXPECT_NEAR(c->radius, 15 - 51 * 0.16f, 1e-3f);
    EXPECT_LT((circle->position() - f->gameObject().position()).magnitude(), 0.5f);
    // After 101 steps the shrinkage would be 16.16, more than the initial 15, so the radius has
    // passed zero by then.
    d.ticks(50);  // radius through zero: no area, then the circle goes
    EXPECT_FALSE(circle->activeSelf());
}

struct FlameCase {
    float distance;
    bool arrives;
};

TEST(Scythe, FlameFromFarArrivesEarlierAndPhasesItsFighter) {
    // Beyond a squared distance of 5 the distance is divided by 1.5 before the arrival test
    // (squared distance below 3): so from far a flame arrives below 6.75, from near below 3.
    const FlameCase cases[] = {{2.5f, true}, {2.65f, false}, {1.6f, true}, {1.9f, false}};
    // Traced for the four cases: 2.5 squared is 6.25, divided by 2.25 gives 2.78, which arrives;
    // 2.65 gives 7.02 and 3.12, which does not. Nearer than the limit there is no division: 1.6
    // gives 2.56 and arrives, 1.9 gives 3.61 and does not.
    for (const FlameCase& c : cases) {
        SCOPED_TRACE(c.distance);
        Duel d(17);
        Faux* f = d.weapon<Faux>();
        sf::GameObject* flame = f->Fire[0].get();
        auto* follow = flame->get<Follow>();
        flame->setActive(true);
        follow->setEnabled(true);
        follow->speed = 0;  // measure where it is, do not move it
        sf::Vec3 target = follow->Cible->position();
        flame->setPosition(target + sf::Vec3{c.distance, 0, 0});
        // Called directly, so the arrival test runs on exactly the distance set above, before any
        // physics step moves the fighter or the flame.
        follow->FrameTick();
        EXPECT_EQ(!flame->activeSelf(), c.arrives);
        if (!c.arrives) continue;
        EXPECT_TRUE(f->gle);
        auto* head = d.find("Tete")->get<sf::Sprite>();
        EXPECT_EQ(d.find("Tete")->layer(), 20);
        EXPECT_FLOAT_EQ(head->color.a, 0.35f);
        d.ticks(31);  // 0.6 s later the fighter is solid again
        EXPECT_FALSE(f->gle);
        EXPECT_EQ(d.find("Tete")->layer(), 8);
        EXPECT_FLOAT_EQ(head->color.a, 1);
    }
}

TEST(CircularSaw, TheBladeIsFiveTimesLongerFor85Ticks) {
    Duel d(18);
    d.warmUp();
    SCi* saw = d.weapon<SCi>();
    ASSERT_NE(saw, nullptr);
    sf::GameObject* bar = saw->gameObject().findChild("Lame");
    ASSERT_NE(bar, nullptr);
    // The light's scale is noted before the release, to show that lengthening the bar leaves it
    // unchanged.
    sf::Vec3 marker = saw->marker->gameObject().localScale();
    d.release();
    EXPECT_FLOAT_EQ(bar->localScale().y, 5);
    EXPECT_EQ(saw->marker->gameObject().localScale().y, marker.y);  // the light is not stretched
    // The release tick counts as the first of the 85: with these 84 the blade is still long, and
    // one tick later it is back to its normal length.
    d.ticks(84);
    EXPECT_FLOAT_EQ(bar->localScale().y, 5);
    d.ticks(1);
    EXPECT_FLOAT_EQ(bar->localScale().y, 1);
}

TEST(Hammer, AReleaseWithTheGaugeNotFullOnlySpendsTheArming) {
    struct Case {
        float gauge;
        bool fires;
    };
    // The gauge fills downwards: -3.4 counts as full and -3.0 does not, so the threshold lies
    // between the two.
    for (Case c : {Case{-3.0f, false}, Case{-3.4f, true}}) {
        SCOPED_TRACE(c.gauge);
        Duel d(2);
        d.warmUp();
        Hammer* h = d.weapon<Hammer>();
        ASSERT_NE(h, nullptr);
        // The timer is stopped so that the gauge keeps the value set here through the four ticks
        // of the release.
        h->CancelInvoke("recupstate");
        h->Propulsion = c.gauge;
        int sounds = d.played("hammer_power");
        d.release();
        // The arming is used up in both cases; a release with too little in the gauge is not kept
        // for later.
        EXPECT_FALSE(h->PowerhitReady);
        EXPECT_EQ(d.played("hammer_power") - sounds, c.fires ? 1 : 0);
        EXPECT_EQ(h->RecupHit > 0, c.fires);
        auto* handle = h->manche->gameObject().get<sf::BoxCollider>();
        EXPECT_FLOAT_EQ(handle->size.x, c.fires ? 6.08f : 2.13f);
        if (!c.fires) continue;
        // The handle is long for 60 ticks including the release tick, so it still has its full
        // length after 59 more and shrinks on the next.
        d.ticks(59);
        EXPECT_FLOAT_EQ(handle->size.x, 6.08f);
        d.ticks(1);
        EXPECT_FLOAT_EQ(handle->size.x, 2.13f);
    }
}

TEST(Hammer, HeavyHeadKnocksOnlyBodiesAndOnlyForSixtyTicks) {
    struct Case {
        int layer, effectDur;
        bool knocked;
    };
    // Layers 11 and 8 are body parts and 12 is a weapon. The last case has a body but no effect
    // time left, so both conditions are needed for a knock.
    for (Case c : {Case{11, 30, true}, Case{8, 1, true}, Case{12, 30, false}, Case{11, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.layer) + " " + std::to_string(c.effectDur));
        Duel d(2);
        Hammer* h = d.weapon<Hammer>();
        sf::GameObject* p = d.probe("Part", c.layer);
        h->effectDur = c.effectDur;
        h->ContactBegin(Duel::ContactWith(p));
        // The probe starts at rest and no tick runs in between, so its speed can only come from
        // the contact handler.
        EXPECT_EQ(p->get<sf::RigidBody>()->velocity().magnitude() > 1, c.knocked);
    }
}

TEST(Pickaxe, TheNextGadgetIsDrawnOnlyWhenTheCooldownPassesZero) {
    for (int gadget : {0, 1, 2}) {
        SCOPED_TRACE(gadget);
        Duel d(27);
        d.warmUp();
        Pioche* p = d.weapon<Pioche>();
        ASSERT_NE(p, nullptr);
        p->StatePower = gadget;
        // Both arrays follow the numbering of StatePower, so the gadget number indexes the object
        // and its sign alike.
        sf::GameObject* objects[] = {p->Tnt.get(), p->Rock.get(), p->Piston.get()};
        sf::GameObject* signs[] = {p->TntLogo.get(), p->RockLogo.get(), p->PistonLogo.get()};
        d.release();
        EXPECT_TRUE(objects[gadget]->activeSelf());
        EXPECT_FALSE(signs[gadget]->activeSelf());
        EXPECT_FALSE(p->Logo->activeSelf());
        EXPECT_TRUE(p->marker->gameObject().activeSelf());  // cooling
        // The loop stops at 1 so that the tick in which the cooldown reaches 0 can be checked on
        // its own. Until then StatePower has to keep the gadget just used.
        while (p->Cooldown > 1) {
            d.ticks(1);
            ASSERT_EQ(p->StatePower, gadget);
        }
        d.ticks(1);  // exactly 0
        EXPECT_TRUE(p->Logo->activeSelf());
        int shown = 0;
        for (int k = 0; k < 3; ++k)
            shown += signs[k]->activeSelf() ? 1 : 0;
        // The next gadget is drawn at random and may be the same one again, so the test asks for
        // exactly one sign, and for it to match StatePower, rather than for a particular gadget.
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(signs[p->StatePower]->activeSelf());
        EXPECT_FALSE(p->marker->gameObject().activeSelf());
    }
}

TEST(Lance, LeftReadyFor150TicksItSlidesTwiceAsFastAndFarther) {
    struct Case {
        int ready;  // ticks the gate has been open at the release
        float slide, reach;
        bool charged;
    };
    for (Case c : {Case{40, 0.08f, 0.65f, false}, Case{160, 0.16f, 2.0f, true}}) {
        SCOPED_TRACE(c.ready);
        Duel d(20);
        d.warmUp();
        Lance* l = d.weapon<Lance>();
        ASSERT_NE(l, nullptr);
        // Opens the gate now, so that the waiting time is counted from here and not from the
        // warm-up.
        l->Cooldown = 0;
        l->AbilityMelee = true;
        d.ticks(c.ready);
        // AbilityMelee going false is what marks the lance as charged. The 40-tick case stays well
        // below 150 even with the ticks of the release added.
        EXPECT_EQ(l->AbilityMelee, !c.charged);
        d.release();
        EXPECT_FLOAT_EQ(l->NewAnchorSpeed, c.slide);
        float most = -1;
        while (l->Cooldown > 130) {
            d.ticks(1);
            most = std::max(most, l->JointManche->anchor.y);
        }
        // The anchor moves in fixed steps and turns back after the first one beyond the reach, so
        // the farthest point exceeds it by at most one step: between 0.65 and 0.73 normally,
        // between 2.0 and 2.16 when charged.
        EXPECT_GT(most, c.reach);
        EXPECT_LT(most, c.reach + c.slide + 1e-4f);
        EXPECT_FLOAT_EQ(l->JointManche->anchor.y, -0.1f);
        // Used, it is a normal lance again.
        while (l->Cooldown > 0)
            d.ticks(1);
        EXPECT_TRUE(l->AbilityMelee);
    }
}

TEST(Spear, TheSpinLastsAHundredTicksWithTheArmStunned) {
    Duel d(24);
    d.warmUp();
    Lancier* s = d.weapon<Lancier>();
    ASSERT_NE(s, nullptr);
    // The spear has several powers; setting PowerDiff fixes which one the release fires, whatever
    // the seed.
    s->PowerDiff = Lancier::kSpin;
    d.release();
    EXPECT_EQ(s->Cooldown, 350);
    EXPECT_TRUE(s->rot);
    EXPECT_TRUE(s->ElectricPatch->activeSelf());
    int spinning = 1;
    // The limit of 400 ends the loop should the spin never stop; the count checked below would
    // then fail instead of the test hanging.
    while (s->rot && spinning < 400) {
        // The stun stays at 99 or more in each spinning tick, so it is renewed throughout the spin
        // rather than set once and left to run down.
        EXPECT_GE(s->DirPlayer2->stunBras, 99) << spinning;
        d.ticks(1);
        ++spinning;
    }
    EXPECT_EQ(spinning, 101);  // the release tick and 99 more: it stops as the cooldown hits 250
}

TEST(Spear, TheGroundBurstIsThrownAlongTheAim) {
    Duel d(24);
    d.warmUp();
    Lancier* s = d.weapon<Lancier>();
    s->PowerDiff = Lancier::kBurst;
    d.release({1, 0});
    sf::GameObject* thrown = s->Montagne.get();
    ASSERT_TRUE(thrown->activeSelf());
    EXPECT_EQ(s->Cooldown, 200);
    sf::RigidBody* rock = thrown->get<sf::RigidBody>();
    // An impulse changes speed by impulse divided by mass, so the expected value is computed from
    // the rock's own mass and holds if the mass is retuned.
    EXPECT_NEAR(rock->velocity().x, 25 / rock->mass(), 0.5f);  // an impulse of aim x 25
}

// The field releaseAt is the tick at which the stick is let go; the push starts 60 ticks earlier.
// The ability flag says whether the power event names which of several powers was fired.
struct PowerCase {
    int weapon;
    int releaseAt;
    std::vector<std::string> spawns;  // what the power attack creates (any of, per seed)
    bool ability;
};

std::string WriteScript(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + name;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is handed on. A later case with the same name overwrites it.
    std::ofstream(path) << text;
    return path;
}

TEST(BladeEvents, EachPowerAttackAndWhatItCreatesIsReported) {
    // Pushed out for 60 ticks, then let go (the hammer once its gauge is full).
    const PowerCase cases[] = {
        {14, 210, {"Dragon"}, false},
        {12, 210, {"Slice Teleportation"}, false},
        {25, 210, {"Push", "Lightning"}, true},
        {19, 210, {}, false},
        {17, 210, {"Reaping"}, false},
        {18, 210, {}, false},
        {2, 260, {}, false},
        {27, 210, {"Tnt", "Rock", "Piston"}, true},
        {20, 210, {}, true},
        {24, 210, {"Electric", "Thrown"}, true},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.weapon);
        // Two lines of input: the stick goes out at releaseAt - 60 and is let go at releaseAt. For
        // 210 the push starts at tick 150, past the first 100 ticks in which nothing can be armed.
        std::string input =
            WriteScript("blades_push.jsonl", "{\"tick\":" + std::to_string(c.releaseAt - 60) +
                                                 ",\"left\":[1,0.2]}\n{\"tick\":" +
                                                 std::to_string(c.releaseAt) + ",\"left\":null}\n");
        // The run ends five ticks after the release, long enough to report the power and what it
        // creates but too short for a second attack.
        AppRun r =
            RunApp({"--headless", "--weapons", std::to_string(c.weapon) + ",1", "--arena", "0",
                    "--ticks", std::to_string(c.releaseAt + 5), "--input", input, "--events"});
        ASSERT_EQ(r.code, 0) << r.error;
        int powers = 0;
        std::vector<std::string> spawned;
        for (const std::string& l : r.lines) {
            auto j = nlohmann::json::parse(l);
            std::string ev = j.value("event", "");
            if (ev == "power") {
                ++powers;
                EXPECT_EQ(j["weapon"], c.weapon);
                EXPECT_EQ(j["side"], "blue");
                EXPECT_EQ(j.contains("ability"), c.ability) << l;
            }
            if (ev == "spawn") spawned.push_back(j["name"].get<std::string>());
        }
        EXPECT_EQ(powers, 1) << r.text;
        // An empty list is a claim of its own: such a power must report no spawn at all. Otherwise
        // the first spawn has to be one of the listed names, as the seed decides which power
        // comes.
        if (c.spawns.empty()) {
            EXPECT_TRUE(spawned.empty()) << r.text;
        } else {
            ASSERT_FALSE(spawned.empty()) << r.text;
            EXPECT_NE(std::find(c.spawns.begin(), c.spawns.end(), spawned[0]), c.spawns.end())
                << spawned[0];
        }
    }
}

}  // namespace
}  // namespace game::test
