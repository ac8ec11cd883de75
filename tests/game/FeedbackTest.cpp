// What the match draws to make its events felt (drawing only; the stored hashes guard that the
// match itself does not change): the armed power's glow and the trail it leaves, the shake and
// flash of heavy hits and explosions, and key hints only for players on keys or a controller.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.hpp"
#include "combat/CollisionWeapon.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Components.hpp"
#include "match/HitFeedback.hpp"
#include "match/PowerGlow.hpp"
#include "state/GameEvents.hpp"

namespace game::test {
namespace {

// Each test gets its own match. boot() has to come first because the menu brings the game state
// that state() returns, and the map and player choices are set before the duel scene is loaded.
struct Duel : Game {
    Duel() {
        boot();
        state()->map = 0;
        state()->OnePlayer = false;
        world().loadNow("duel");
    }
    PowerGlow& glow() { return *world().findFirst<PowerGlow>(); }
    HitFeedback& hits() { return *world().findFirst<HitFeedback>(); }
    sf::Camera& camera() { return *get<sf::Camera>("Main Camera"); }
};

TEST(Feedback, AnArmedPowerGlowsAndLeavesATrailWhenItFires) {
    Duel d;
    d.ticks(300);  // the sword's gauge is full
    d.input().setScriptStick(0, sf::Vec2{1, 0.2f});
    d.ticks(20);
    EXPECT_GT(d.glow().glowOf(false), 0.5f);
    EXPECT_EQ(d.glow().glowOf(true), 0.0f) << "the red fighter's stick is still";
    EXPECT_FALSE(d.glow().trailShown(false));
    // Clearing the script stick counts as letting go, and the release is what fires. The trail
    // must therefore be absent while the stick is held and present within 5 ticks of this line.
    // The glow is nearly gone after 25 ticks and the trail after 75.
    d.input().setScriptStick(0, std::nullopt);  // fires
    d.ticks(5);
    EXPECT_TRUE(d.glow().trailShown(false));
    d.ticks(20);
    EXPECT_LT(d.glow().glowOf(false), 0.1f) << "spent: the glow has gone";
    d.ticks(50);
    EXPECT_FALSE(d.glow().trailShown(false)) << "the trail is brief";
}

TEST(Feedback, HeavyHitsAndExplosionsShakeTheDrawingBriefly) {
    // Damage decides for hits: 0.75 shakes and flashes, 0.1 does neither. An explosion shakes
    // without a flash, and its damage of 0 is not passed on.
    struct Case {
        const char* what;
        bool explosion;
        float damage;
        bool shakes, flashes;
    } cases[] = {
        {"a hit to the head", false, 0.75f, true, true},
        {"a light hit", false, 0.1f, false, false},
        {"an explosion", true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new match for each case keeps a shake or flash from running on into the next one.
        Duel d;
        d.ticks(80);
        const sf::Vec2 before = d.camera().gameObject().position().xy();
        sf::GameObject* head = d.find("Tete (3)");
        if (c.explosion)
            EmitExplosion(d.world(), EventSide::Arena, "Mine", {0, 0});
        else
            EmitHit(d.world(), EventSide::Blue, EventSide::Red, HitZone::Head, c.damage,
                    head->name.c_str(), head->position().xy());
        // Two frames are enough for the event to reach the drawing, and few enough that a shake is
        // still running when it is measured.
        d.frames(2);
        EXPECT_EQ(d.hits().shakeNow() > 0, c.shakes);
        EXPECT_EQ(d.hits().flashesShown(), c.flashes ? 1 : 0);
        if (c.shakes) {
            // drawOffset is in world units, so it is multiplied by the pixels per unit of a 1280 x
            // 720 view to compare it with a limit in pixels.
            const float px =
                d.camera().drawOffset.magnitude() * d.camera().pixelsPerUnit({1280, 720});
            EXPECT_GT(px, 0.0f);
            EXPECT_LE(px, 8.0f) << "a few pixels";
        }
        // The camera's own place is the game's: the shake is in its drawing only.
        EXPECT_LT((d.camera().gameObject().position().xy() - before).magnitude(), 0.5f);
        // By now 22 frames have passed since the event. The checks ask for exactly zero, so the
        // effect must end and clear its offset, not merely fade towards nothing.
        d.frames(20);
        EXPECT_EQ(d.hits().shakeNow(), 0.0f);
        EXPECT_EQ(d.camera().drawOffset, sf::Vec2{});
        EXPECT_EQ(d.hits().flashesShown(), 0);
    }
}

TEST(Feedback, HitSparksStaySmallAndNearTheHit) {
    Duel d;
    d.ticks(1);
    sf::GameObject* fighter = d.find("Perso");
    ASSERT_NE(fighter, nullptr);
    sf::GameObject* sparks = fighter->findChild("Etincelles");
    ASSERT_NE(sparks, nullptr);
    auto* emitter = sparks->get<sf::ParticleEmitter>();
    auto* blade = d.get<CollisionWeapon>("Sword1");
    ASSERT_TRUE(emitter && blade);
    // The emitter is set up for the strength of the hit before the sparks are switched on, so the
    // burst measured below is the one for 116.7.
    blade->calculeParticul(116.7f);  // the strongest hit: a head struck at full speed
    sparks->setActive(true);
    const sf::Vec2 at = sparks->position().xy();
    float biggest = 0, farthest = 0;
    size_t seen = 0;
    // The emitter is stepped by hand while the world stands still, so the point stored in "at"
    // stays the place of the hit. 120 steps of 1/60 s make the two seconds after which no spark
    // may be left.
    for (int frame = 0; frame < 120; ++frame) {
        emitter->simulate(1 / 60.0f);
        seen = std::max(seen, emitter->particles().size());
        for (const auto& p : emitter->particles()) {
            biggest = std::max(biggest, p.size);
            farthest = std::max(farthest, (p.pos - at).magnitude());
        }
    }
    // Without this check an emitter that made nothing would pass, since biggest and farthest would
    // both stay 0.
    EXPECT_GT(seen, 0u);
    EXPECT_TRUE(emitter->particles().empty()) << "gone within two seconds";
    EXPECT_LT(biggest, 0.6f) << "a spark is smaller than half a head";
    EXPECT_LT(farthest, 8.0f) << "sparks stay about the hit, not across the arena";
}

TEST(Feedback, KeyHintsOnlyForKeysAndControllers) {
    struct Case {
        sf::InputDevice device;
        bool shown;
        const char* text;
    } cases[] = {{sf::InputDevice::None, false, ""},
                 {sf::InputDevice::Touch, false, ""},
                 {sf::InputDevice::Mouse, false, ""},
                 {sf::InputDevice::Keyboard, true, "ESC"},
                 {sf::InputDevice::Controller, true, "START"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.device));
        Duel d;
        // The device is reported before the frame runs, so the label is read after the game has
        // had a frame to respond to it.
        d.input().deviceUsed(c.device);
        d.frames(1);
        auto* hint = d.get<sf::TextLabel>("Indice Pause");
        ASSERT_NE(hint, nullptr);
        // A hidden hint is a label that still exists but is not enabled; its text matters only
        // when it is shown.
        EXPECT_EQ(hint->enabled, c.shown);
        if (c.shown) {
            EXPECT_EQ(hint->text, c.text);
        }
    }
}

}  // namespace
}  // namespace game::test
