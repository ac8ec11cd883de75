// Weapon hits by body zone, their timers and side filter; the health bars' healing, labels
// and geometry; and the round end a bar at zero life brings in the duel.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "GameFixture.hpp"
#include "combat/Barre.hpp"
#include "combat/CollisionWeapon.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game::test {
namespace {

using sf::Vec2;

// A red fighter built in code (a life record, a torso and one part of each zone, all of mass
// 1 and weightless) and a blue striking part at the origin whose contacts the test delivers.
struct HitRig : Sandbox {
    sf::GameObject* victim = nullptr;
    CharHP* life = nullptr;
    sf::RigidBody* torso = nullptr;
    std::map<std::string, sf::GameObject*> part;  // by tag
    sf::GameObject* blade = nullptr;
    sf::RigidBody* bladeBody = nullptr;
    CollisionWeapon* weapon = nullptr;
    sf::GameObject* sparks = nullptr;
    sf::ParticleEmitter* emitter = nullptr;
    PlayerDirection* owner = nullptr;

    sf::RigidBody* body(sf::GameObject* o) {
        auto* rb = world().addComponent<sf::RigidBody>(o);
        world().addComponent<sf::CircleCollider>(o)->setRadius(0.1f);
        return rb;
    }
    sf::GameObject* piece(const char* name, const char* tag, Vec2 pos, sf::GameObject* parent,
                          int layer) {
        sf::GameObject* o = object(name, pos, parent);
        o->tag = tag;
        o->setLayer(layer);
        body(o);
        return o;
    }
    explicit HitRig(bool twoPlayerSurvival = false) {
        world().physics().setGravity({0, 0});
        state()->TwoPlayerSurvival = twoPlayerSurvival;
        victim = object("Victim");
        life = world().addBehaviour<CharHP>(victim);
        torso = body(object("Torso", {0, 10}, victim));
        life->corps = torso;
        part["tete"] = piece("Head", "tete", {3, 3}, victim, 11);
        part["pointfaible"] = piece("Chest", "pointfaible", {3, 6}, victim, 11);
        part["membre"] = piece("Arm", "membre", {3, 9}, victim, 11);
        part["arme"] = piece("Guard", "arme", {3, 12}, victim, 12);
        part[""] = piece("Ground", "", {3, 15}, nullptr, 10);

        sparks = object("Sparks");
        emitter = world().addComponent<sf::ParticleEmitter>(sparks);
        sparks->setActive(false);
        sf::GameObject* sfx = object("Sfx");
        auto* player = world().addComponent<sf::SoundPlayer>(sfx);
        sf::GameObject* bout = object("bout");
        owner = world().addBehaviour<PlayerDirection>(bout);
        owner->setEnabled(false);

        blade = piece("Blade", "arme", {0, 0}, nullptr, 9);
        blade->setActive(false);  // set up as authored, then enabled for the first time
        bladeBody = blade->get<sf::RigidBody>();
        weapon = world().addBehaviour<CollisionWeapon>(blade);
        weapon->RedObject = true;  // authored red: two-player survival makes it blue
        weapon->DAMAGE = 0.6f;
        weapon->chocpowerTete = 1;
        weapon->chocpowerSmallMember = 2;
        weapon->chocpowerMember = 0.5f;
        weapon->chocpowerWeapon = 3;
        weapon->collision = sparks;
        weapon->PlayerBout = bout;
        weapon->source = player;
        weapon->CoupArme = weapon->CoupArme2 = weapon->CoupArme3 = clip("clash1");
        weapon->CoupStickman1 = weapon->CoupStickman2 = weapon->CoupStickman3 = clip("hit_body1");
        blade->setActive(true);
        ticks(1);
    }
    // A contact of the blade, moving at the given squared speed, with `other` at `point`.
    void hit(sf::GameObject* other, float squaredSpeed, Vec2 point = {2, 0}) {
        bladeBody->setVelocity({std::sqrt(squaredSpeed), 0});
        sf::Contact c;
        c.other = other;
        c.otherBody = other->get<sf::RigidBody>();
        c.point = point;
        weapon->ContactBegin(c);
    }
    void ready() {
        weapon->TimeCollision = -1;
        weapon->TimeReCollision = -1;
        life->Hp = 1;
        sparks->setActive(false);
        emitter->startLifetime = -1;
        owner->stunBras = 0;
    }
    int playedCount() { return static_cast<int>(sounds().played.size()); }
};

struct ZoneCase {
    const char* tag;
    float squaredSpeed;
    float lost;       // life taken
    float intensity;  // after the zone rule, as the sparks show it
    float stun;       // set on the owner by a weapon clash
};

const ZoneCase kZones[] = {
    // A slow touch (squared speed 4) has intensity 12.
    {"tete", 4, 0.5f, 54, 0},
    {"pointfaible", 4, 0.4f, 45.666667f, 0},
    {"membre", 4, 0.3f, 14, 0},
    {"arme", 4, 0, 42, 6},
    // A fast one (1000) would have 380 and is capped at 200 first.
    {"tete", 1000, 0.5f, 116.666667f, 0},
    {"pointfaible", 1000, 0.4f, 108.333333f, 0},
    {"membre", 1000, 0.3f, 40, 0},
    {"arme", 1000, 0, 80, 100},
    // The bends of the intensity curve: 15 -> 45, 16 -> 49, 238 -> 160, 239 -> 151.7.
    {"tete", 15, 0.5f, 65, 0},
    {"tete", 16, 0.5f, 66.333333f, 0},
    {"tete", 238, 0.5f, 103.333333f, 0},
    {"tete", 239, 0.5f, 100.566667f, 0},
    // A clash at rest still sparks (30 is above 15).
    {"arme", 0, 0, 30, 0},
};

TEST(WeaponHits, LifeAndIntensityByZone) {
    HitRig rig;
    for (const ZoneCase& c : kZones) {
        SCOPED_TRACE(std::string(c.tag) + " at squared speed " + std::to_string(c.squaredSpeed));
        rig.ready();
        int before = rig.playedCount();
        rig.hit(rig.part[c.tag], c.squaredSpeed);
        EXPECT_NEAR(rig.life->Hp, 1 - c.lost, 1e-5f);
        ASSERT_TRUE(rig.sparks->activeSelf());
        EXPECT_NEAR(rig.emitter->startLifetime * 50, c.intensity, 1e-3f);
        EXPECT_GE(rig.emitter->startSizeMin, c.intensity / 120 - 1e-5f);
        EXPECT_LE(rig.emitter->startSizeMin, c.intensity / 60 + 1e-5f);
        EXPECT_GE(rig.emitter->startSpeedMin, c.intensity / 2.5f - 1e-3f);
        EXPECT_LE(rig.emitter->startSpeedMin, c.intensity + 1e-3f);
        EXPECT_NEAR(rig.owner->stunBras, c.stun, 1e-4f);
        ASSERT_EQ(rig.playedCount(), before + 1);
        EXPECT_EQ(rig.sounds().played.back().clip,
                  std::string(c.tag) == "arme" ? "clash1" : "hit_body1");
        EXPECT_EQ(rig.weapon->TimeCollision, 5);
        EXPECT_EQ(rig.weapon->TimeReCollision, 10);
    }
}

TEST(WeaponHits, UntaggedContactsAndPartsWithoutLifeOnlyResetTheTimers) {
    HitRig rig;
    rig.ready();
    int before = rig.playedCount();
    rig.hit(rig.part[""], 1000);
    EXPECT_EQ(rig.life->Hp, 1);
    EXPECT_EQ(rig.playedCount(), before);
    EXPECT_FALSE(rig.sparks->activeSelf());
    EXPECT_EQ(rig.weapon->TimeCollision, 5);  // the ground too starts the pause
    EXPECT_EQ(rig.weapon->TimeReCollision, 10);

    // A limb of a body with no life record anywhere above it: no damage, no torso to push.
    rig.ready();
    sf::GameObject* stray = rig.object("Stray");
    sf::GameObject* limb = rig.piece("Limb", "membre", {-3, 0}, stray, 11);
    rig.hit(limb, 4);
    EXPECT_EQ(rig.life->Hp, 1);
    rig.ticks(1);
    EXPECT_EQ(rig.torso->velocity(), Vec2(0, 0));
    EXPECT_GT(limb->get<sf::RigidBody>()->velocity().x, 0);

    // Life is taken from the nearest ancestor that has a record.
    rig.ready();
    sf::GameObject* deep = rig.piece("Hand", "membre", {-3, 3}, rig.part["membre"], 11);
    rig.hit(deep, 4);
    EXPECT_NEAR(rig.life->Hp, 0.7f, 1e-5f);
}

TEST(WeaponHits, SparksStillShowingRestartOnlyForAWeakPoint) {
    for (std::string tag : {"pointfaible", "tete", "membre", "arme"}) {
        SCOPED_TRACE(tag);
        HitRig rig;
        rig.ready();
        rig.sparks->setActive(true);
        rig.hit(rig.part[tag], 4);
        EXPECT_EQ(rig.emitter->startLifetime > 0, tag == "pointfaible");
        EXPECT_TRUE(rig.sparks->activeSelf());
    }
}

struct PushCase {
    const char* tag;
    Vec2 point;
    Vec2 partDv;   // velocity the hit part gains in the next step
    Vec2 torsoDv;  // velocity the torso gains
};

// Squared speed 4; force for one 0.02 s step of a unit mass.
const PushCase kPushes[] = {
    {"tete", {2, 0}, {2 * 54 * 1 * 0.02f, 0}, {0, 0}},
    {"tete", {0, 3}, {0, 3 * 54 * 1 * 0.02f}, {0, 0}},  // the offset is not normalised
    {"pointfaible", {2, 0}, {2 * 45.666667f * 2 * 0.02f, 0}, {0, 0}},
    {"membre", {2, 0}, {2 * 14 * 0.5f * 0.02f, 0}, {1.5f * 2 * 14 * 0.5f * 0.02f, 0}},
    {"arme", {4, 0}, {42 * 3 * 0.02f, 0}, {0, 0}},  // a clash pushes along the unit offset
};

TEST(WeaponHits, PushesByZone) {
    for (const PushCase& c : kPushes) {
        SCOPED_TRACE(c.tag);
        HitRig rig;
        sf::RigidBody* target = rig.part[c.tag]->get<sf::RigidBody>();
        rig.hit(rig.part[c.tag], 4, c.point);
        rig.ticks(1);
        EXPECT_NEAR(target->velocity().x * target->mass(), c.partDv.x, 1e-3f);
        EXPECT_NEAR(target->velocity().y * target->mass(), c.partDv.y, 1e-3f);
        EXPECT_NEAR(rig.torso->velocity().x * rig.torso->mass(), c.torsoDv.x, 1e-3f);
    }
}

TEST(WeaponHits, PartPressedOnAHeadHurtsAndPushesOnTheirOwnSchedules) {
    HitRig rig;
    sf::GameObject* head = rig.part["tete"];
    std::vector<int> damaged, pushed;
    int tick = 0;
    // A contact in every tick, delivered after the step as the engine does.
    rig.world().afterPhysicsStep = [&] {
        float hp = rig.life->Hp;
        int sounds = rig.playedCount();
        rig.hit(head, 4);
        if (rig.life->Hp < hp) damaged.push_back(tick);
        if (rig.playedCount() > sounds) pushed.push_back(tick);
        ++tick;
    };
    rig.ticks(34);
    rig.world().afterPhysicsStep = nullptr;
    // After a push: no damage for 5 ticks, then damage at every contact until the next push
    // 11 ticks after the last one.
    EXPECT_EQ(damaged, (std::vector<int>{0, 6, 7, 8, 9, 10, 11, 17, 18, 19, 20, 21, 22, 28, 29, 30,
                                         31, 32, 33}));
    EXPECT_EQ(pushed, (std::vector<int>{0, 11, 22, 33}));

    // Enabling the part makes it ready at once.
    rig.weapon->TimeCollision = 5;
    rig.weapon->TimeReCollision = 10;
    rig.blade->setActive(false);
    rig.blade->setActive(true);
    float hp = rig.life->Hp;
    int sounds = rig.playedCount();
    rig.hit(head, 4);
    EXPECT_LT(rig.life->Hp, hp);
    EXPECT_EQ(rig.playedCount(), sounds + 1);
}

struct SideCase {
    bool onlyEnemy, blue, red, twoPlayerSurvival;
    int layer;
    bool handled;
};

const SideCase kSides[] = {
    {true, true, false, false, 8, false},  // a blue part on a blue body
    {true, true, false, false, 11, true},
    {true, false, true, false, 11, false},
    {true, false, true, false, 8, true},
    {true, false, false, false, 11, false},  // a part of no side hurts nobody
    {false, true, false, false, 8, true},    // without the filter anything goes
    {true, false, true, true, 11, true},     // two-player survival: a red part is blue
    {true, false, true, true, 8, false},
};

TEST(WeaponHits, SideFilterIgnoresOwnSideCompletely) {
    for (const SideCase& c : kSides) {
        SCOPED_TRACE("layer " + std::to_string(c.layer) + (c.blue ? " blue" : "") +
                     (c.red ? " red" : "") + (c.twoPlayerSurvival ? " survival" : ""));
        HitRig rig(c.twoPlayerSurvival);
        rig.weapon->AttackOnlyEnnemy = c.onlyEnemy;
        if (!c.twoPlayerSurvival) {
            rig.weapon->BlueObject = c.blue;
            rig.weapon->RedObject = c.red;
        }
        sf::GameObject* head = rig.part["tete"];
        head->setLayer(c.layer);
        rig.weapon->TimeCollision = -3;
        rig.weapon->TimeReCollision = -7;
        int sounds = rig.playedCount();
        rig.hit(head, 4);
        EXPECT_EQ(rig.life->Hp < 1, c.handled);
        EXPECT_EQ(rig.playedCount() > sounds, c.handled);
        EXPECT_EQ(rig.weapon->TimeCollision, c.handled ? 5 : -3);
        EXPECT_EQ(rig.weapon->TimeReCollision, c.handled ? 10 : -7);
    }
}

// --- health bars ------------------------------------------------------------------------

// A bar built in code over a fighter's life record, with its two labels.
struct BarRig : Sandbox {
    CharHP* life = nullptr;
    barre* bar = nullptr;
    sf::GameObject* fill = nullptr;
    sf::TextLabel* name = nullptr;
    sf::TextLabel* hp = nullptr;
    explicit BarRig(bool healthBars) {
        state()->HealthBar = healthBars;
        life = world().addBehaviour<CharHP>(object("Fighter"));
        fill = object("Barre", {}, object("HPBarre"));
        fill->setLocalScale({1, 0.5f, 1});
        world().addComponent<sf::Sprite>(fill);
        auto label = [&](const char* n) {
            auto* t = world().addComponent<sf::TextLabel>(object(n));
            t->color = {1, 1, 1, 0};
            return t;
        };
        name = label("Nom");
        hp = label("Vie");
        bar = world().addBehaviour<barre>(fill);
        bar->CharacterHp = life;
        bar->TexteVert = &name->gameObject();
        bar->TexteRouge = &hp->gameObject();
        bar->SurvivalModeOff = true;
        bar->playerOne = true;
        ticks(120);  // the labels shown at the start have faded
    }
    bool labelsShown() const { return name->color.a == 1 && hp->color.a == 1; }
    bool labelsHidden() const { return name->color.a == 0 && hp->color.a == 0; }
};

struct HealCase {
    bool bars;
    float hitTo;
    float after;
};

const HealCase kHeals[] = {
    {false, 0.5f, 1},      {false, 0.11f, 1},  {false, 0.1f, 0.1f},
    {false, 0.02f, 0.02f}, {true, 0.5f, 0.5f}, {true, 0.1f, 0.1f},
};

TEST(HealthBar, WithoutBarsLightHitsHealInTheSameTick) {
    for (const HealCase& c : kHeals) {
        SCOPED_TRACE(std::string(c.bars ? "bars on, " : "bars off, ") + "hit to " +
                     std::to_string(c.hitTo));
        BarRig rig(c.bars);
        ASSERT_TRUE(rig.labelsHidden());
        rig.life->Hp = c.hitTo;
        rig.ticks(1);
        EXPECT_FLOAT_EQ(rig.life->Hp, c.after);
        EXPECT_EQ(rig.labelsShown(), c.bars);
        EXPECT_EQ(rig.labelsHidden(), !c.bars);
    }
    // A hit that stood is never healed later, and neither are the hits after it.
    BarRig rig(false);
    rig.life->Hp = 0.1f;
    rig.ticks(150);
    EXPECT_FLOAT_EQ(rig.life->Hp, 0.1f);
    rig.life->Hp = 0.05f;
    rig.ticks(150);
    EXPECT_FLOAT_EQ(rig.life->Hp, 0.05f);
    EXPECT_TRUE(rig.labelsHidden());
}

TEST(HealthBar, LabelsVanishAHundredTicksAfterTheLastChange) {
    BarRig rig(true);
    rig.life->Hp = 0.8f;
    rig.ticks(1);
    EXPECT_TRUE(rig.labelsShown());
    rig.ticks(40);
    rig.life->Hp = 0.6f;  // a second hit restarts the hundred ticks
    rig.ticks(1);
    rig.ticks(98);
    EXPECT_TRUE(rig.labelsShown());
    rig.ticks(1);
    EXPECT_TRUE(rig.labelsShown());
    rig.ticks(1);
    EXPECT_TRUE(rig.labelsHidden());
    EXPECT_EQ(rig.name->color.r, 1);  // colour kept, only the alpha changes
}

struct GeometryCase {
    float hp;
    float x, width, stored;
};

const GeometryCase kGeometry[] = {
    {1, 0, 1, 1}, {0.25f, -0.375f, 0.25f, 0.25f}, {0, -0.5f, 0, 0}, {-0.4f, -0.5f, 0, 0}};

TEST(HealthBar, BarShrinksTowardsItsLeftEndAndHoldsNegativeLifeAtZero) {
    for (const GeometryCase& c : kGeometry) {
        SCOPED_TRACE(c.hp);
        BarRig rig(true);
        rig.life->Hp = c.hp;
        rig.ticks(1);
        EXPECT_FLOAT_EQ(rig.life->Hp, c.stored);
        EXPECT_NEAR(rig.fill->localPosition().x, c.x, 1e-6f);
        EXPECT_NEAR(rig.fill->localScale().x, c.width, 1e-6f);
        EXPECT_FLOAT_EQ(rig.fill->localScale().y, 0.5f);
    }
}

// --- the end of a duel round -----------------------------------------------------------

struct EndCase {
    const char* loser;
    const char* winnerHead;
    bool blueWins;
};

TEST(DuelRoundEnd, ZeroLifeEndsTheRoundForTheOtherFighter) {
    for (const EndCase& c :
         {EndCase{"Perso 2", "Tete", true}, EndCase{"Perso", "Tete (3)", false}}) {
        SCOPED_TRACE(c.loser);
        Game g;
        CountingState* gm = g.bootCounting();
        gm->map = 0;
        gm->HealthBar = true;
        g.world().loadNow("duel");
        g.ticks(80);
        CharHP* loser = g.get<CharHP>(c.loser);
        sf::Sprite* banner = g.get<sf::Sprite>("EndMessage");
        ASSERT_TRUE(loser && banner);

        loser->Hp = 0.0001f;  // any life left keeps the round going
        g.ticks(5);
        EXPECT_FALSE(banner->enabled);
        EXPECT_EQ(gm->GaucheVictory + gm->DroiteVictory, 0);

        loser->Hp = 0;
        g.ticks(1);
        int64_t endTick = g.world().clock().tickCount;
        EXPECT_TRUE(banner->enabled);
        sf::Color head = g.get<sf::Sprite>(c.winnerHead)->color;
        EXPECT_EQ(banner->color, head.withAlpha(1));
        EXPECT_EQ(head, c.blueWins ? gm->skinColor : gm->skinColor2);
        EXPECT_EQ(gm->GaucheVictory, c.blueWins ? 1 : 0);
        EXPECT_EQ(gm->DroiteVictory, c.blueWins ? 0 : 1);
        EXPECT_EQ(gm->awards, c.blueWins ? 1 : 0);  // only the blue win tries an award
        EXPECT_EQ(gm->nombreParty, 1);
        for (const char* h : {"Tete", "Tete (3)"})
            EXPECT_EQ(g.get<sf::RigidBody>(h)->constraints(), sf::Constraints::FreezeAll) << h;
        EXPECT_FALSE(g.find("Limite basse")->get<sf::BoxCollider>()->enabled());

        int64_t loads = g.world().sceneLoads();
        for (int guard = 0; guard < 400 && g.world().sceneLoads() == loads; ++guard)
            g.frames(1);
        ASSERT_EQ(g.world().sceneLoads(), loads + 1);
        EXPECT_EQ(g.world().clock().tickCount - endTick, 198);
        g.ticks(1);
        EXPECT_EQ(g.get<sf::TextLabel>("ScoreGauche")->text, c.blueWins ? "1" : "0");
        EXPECT_EQ(g.get<sf::TextLabel>("ScoreDroite")->text, c.blueWins ? "0" : "1");
        EXPECT_FALSE(g.get<sf::Sprite>("EndMessage")->enabled);
        EXPECT_EQ(g.get<CharHP>(c.loser)->Hp, 1);
        EXPECT_EQ(gm->awards, c.blueWins ? 1 : 0);
    }
}

}  // namespace
}  // namespace game::test
