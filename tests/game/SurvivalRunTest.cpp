// Survival runs in the real match scene: the set-up of one player and of two partners, the
// opponents coming in and scoring, the end of a run with its best score, continuing and
// replaying, and headless runs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "AppRun.hpp"
#include "MenuFixture.hpp"
#include "arenas/SurvivalSpawner.hpp"
#include "arenas/SurvivorMapGeneration.hpp"
#include "combat/Barre.hpp"
#include "combat/UnitLife.hpp"
#include "engine/platform/Settings.hpp"
#include "fighter/PlayerDirection.hpp"
#include "match/SurvivalManage.hpp"
#include "state/GameEvents.hpp"
#include "state/LayersAndTags.hpp"
#include "state/ScoreText.hpp"
#include "weapons/Yoyo.hpp"

namespace game::test {
namespace {

// The match scene loaded for a survival run, as the menu's "Go" leaves it.
struct SurvivalGame : MenuGame {
    // The choices go into the game state before the scene loads, because match setup reads them
    // during the load. The survival flag can be switched off to load the same scene as a plain
    // duel, and a secondWeapon of 0 keeps the weapon already set.
    explicit SurvivalGame(bool partners = false, int arena = -1, const std::string& dataDir = "",
                          bool survival = true, int secondWeapon = 0)
        : MenuGame(1, dataDir) {
        GameManager* gm = state();
        if (secondWeapon) gm->weaponR = secondWeapon;
        gm->Survival = survival;
        gm->OnePlayer = !partners;
        // Stays false in a duel even when partners is asked for, so the two flags cannot
        // contradict each other.
        gm->TwoPlayerSurvival = survival && partners;
        gm->HealthBar = true;
        gm->mapSurvival = arena;
        world().loadNow("duel");
        frames(1);
    }
    SurvivalManage& manage() { return Part<SurvivalManage>(find("Survival Test")); }
    // Looks the bar up afresh at each call, so it still answers correctly after the scene has been
    // reloaded. Any number other than 1 means the second bar.
    barre& bar(int i) { return *(i == 1 ? manage().barre1 : manage().barre2).get(); }
    CharHP& life(const char* root) { return Part<CharHP>(find(root)); }
    // Counts only opponents placed directly under createAI; one that exists elsewhere in the scene
    // is left out.
    std::vector<UnitLife*> inCourse() {
        std::vector<UnitLife*> out;
        for (UnitLife* u : world().findAll<UnitLife>(false))
            if (u->gameObject().parent() == find("createAI")) out.push_back(u);
        return out;
    }
    sf::Vec2 torso(const char* root) { return life(root).corps->position(); }
    std::string text(const char* name) { return Part<sf::TextLabel>(find(name)).text; }
};

TEST(SurvivalRun, OnePlayerSetUp) {
    SurvivalGame r;
    EXPECT_TRUE(r.shown("Survival HUD"));
    EXPECT_FALSE(r.shown("Barre Survie 2")) << "removed in one-player survival";
    // Not shown, but still in the scene: life("Perso 2") below finds it.
    EXPECT_FALSE(r.shown("Perso 2"));
    // The second bar still watches the second fighter, which match setup removed after.
    EXPECT_EQ(r.bar(2).CharacterHp.get(), &r.life("Perso 2"));
    EXPECT_EQ(r.bar(1).CharacterHp.get(), &r.life("Perso"));
    for (const char* duelOnly : {"BarreGauche", "BarreDroite", "ScoreGauche", "ScoreDroite"})
        EXPECT_FALSE(r.shown(duelOnly)) << duelOnly;
    for (const char* limit : {"Limite droite", "Limite gauche", "Limite haute", "Limite basse"})
        EXPECT_FALSE(r.shown(limit)) << limit;
    auto* course = r.world().findFirst<SurvivorMapGeneration>();
    ASSERT_NE(course, nullptr);
    EXPECT_GT(course->pieces().size(), 20u);
    EXPECT_EQ(r.bar(1).survivalSystem.get(), course);
    EXPECT_EQ(r.text("Meilleur"), "Best Score : 0");
    // The opponents come 0.05 s after the scene loads, not at once.
    EXPECT_FALSE(r.shown("createAI"));
    // Three ticks are 0.06 s, just past the 0.05 s delay.
    r.ticks(3);
    EXPECT_TRUE(r.shown("createAI"));
    r.ticks(2);
    EXPECT_EQ(r.inCourse().size(), 1u);
}

TEST(SurvivalRun, ADuelLeavesTheSurvivalPiecesAlone) {
    SurvivalGame r(false, -1, "", false);
    // 60 ticks are 1.2 s, far beyond the delay after which a survival run would bring its
    // opponents in.
    r.ticks(60);
    EXPECT_FALSE(r.shown("Survival HUD"));
    EXPECT_FALSE(r.shown("createAI"));
    // Passing true counts inactive opponents as well, so none may be waiting out of sight.
    EXPECT_TRUE(r.world().findAll<UnitLife>(true).empty());
    EXPECT_TRUE(r.shown("BarreGauche"));
}

TEST(SurvivalRun, PartnersShareTheBlueLayersAndTheOpponentsKeepTheRed) {
    SurvivalGame r(true);
    r.ticks(10);
    ASSERT_TRUE(r.shown("Perso 2"));
    EXPECT_TRUE(r.shown("Barre Survie 2"));
    EXPECT_EQ(r.bar(2).CharacterHp.get(), &r.life("Perso 2"));
    // Gathers the distinct layers of a fighter's bodies, either the weapon's, tagged "arme", or
    // all the others. Comparing with a set of one layer demands that every body is on it, and also
    // that there is at least one.
    auto layersOf = [](sf::GameObject* root, bool weapon) {
        std::set<int> out;
        for (sf::RigidBody* b : root->getInChildren<sf::RigidBody>(false))
            if ((b->gameObject().tag == "arme") == weapon) out.insert(b->gameObject().layer());
        return out;
    };
    for (const char* human : {"Perso", "Perso 2"}) {
        EXPECT_EQ(layersOf(r.find(human), false), std::set<int>{8}) << human;
        EXPECT_EQ(layersOf(r.find(human), true), std::set<int>{9}) << human;
    }
    std::vector<UnitLife*> opponents = r.inCourse();
    ASSERT_FALSE(opponents.empty());
    EXPECT_EQ(layersOf(&opponents[0]->gameObject(), false), std::set<int>{11});
    EXPECT_EQ(layersOf(&opponents[0]->gameObject(), true), std::set<int>{12});
    // Nothing but the opponents is left on the red layers.
    r.world().forEachObject([&](sf::GameObject* o) {
        // This return skips one object, not the walk: whatever belongs to an opponent may be on
        // the red layers.
        if (o->getInParent<UnitLife>()) return;
        EXPECT_NE(o->layer(), 11) << o->path();
        EXPECT_NE(o->layer(), 12) << o->path();
    });
}

// Every weapon follows its own fighter: an opponent's its computer, never a human's stick; the
// second partner's push fields act on the opponents' layers, not on the first partner's. The
// events name an opponent's side as such.
TEST(SurvivalRun, WeaponsFollowTheirOwnFighterAndPushTheOtherSide) {
    // Counted across both runs and checked at the end, because the test on sides inside the
    // callback would pass unnoticed if no hit ever came.
    int hits = 0;
    for (bool partners : {false, true}) {
        SCOPED_TRACE(partners ? "partners" : "alone");
        SurvivalGame r(partners, -1, "", true, 6);  // the second partner holds the flail
        GameEvents& events = GameEvents::Listen(r.world());
        // Index 1 is the red side and index 0 takes everything else, opponents included. A weapon
        // fired by an opponent would therefore raise powers[0] above the expected 1.
        int powers[2] = {0, 0};
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i) {
                r.ticks(1);
                events.drain([&](const GameEvent& e) {
                    if (e.kind == EventKind::Power) ++powers[e.side == EventSide::Red ? 1 : 0];
                    if (e.kind != EventKind::Hit) return;
                    ++hits;
                    // Exactly one of the two sides must be an opponent, so a hit between partners
                    // fails, and so does one between two opponents.
                    EXPECT_NE(e.side == EventSide::Opponent, e.victim == EventSide::Opponent);
                });
            }
        };
        run(10);
        // Asks for the inactive opponents too, since their weapons must be wired correctly before
        // they come in.
        std::vector<UnitLife*> opponents = r.world().findAll<UnitLife>(true);
        ASSERT_FALSE(opponents.empty());
        for (UnitLife* u : opponents)
            for (WeaponBase* w : u->gameObject().getInChildren<WeaponBase>(true))
                EXPECT_EQ(w->DirPlayer.get(), u->AiDir.get()) << w->gameObject().path();
        // The humans push their sticks and let go once the swords' gauges are full; only
        // their own weapons fire.
        run(300);
        for (int side : {0, 1})
            r.input().setScriptStick(side, sf::Vec2{1, 0});
        run(20);
        for (int side : {0, 1})
            r.input().setScriptStick(side, std::nullopt);
        run(2);
        EXPECT_EQ(powers[0], 1);
        EXPECT_EQ(powers[1], partners ? 1 : 0);
        // The flail is held by the second partner, who takes no part in a run alone.
        if (!partners) continue;
        auto* flail = r.find("Perso 2")->getInChildren<Yoyo>(false).front();
        // Bits 12 and 19 together: 4096 + 524288 = 528384. Layer 12 is where the opponents'
        // weapons are; the first partner's are on 9, outside the mask.
        const uint32_t opponentWeapons = layer::Bit(12) | layer::Bit(19);
        EXPECT_EQ(flail->KnockBack->layerMask, opponentWeapons);
        // The explosion pushes bodies, not weapons, so its fields act on layer 11 alone.
        for (sf::RadialField* f :
             flail->ExplosionYoyoCollider->getInChildren<sf::RadialField>(true))
            EXPECT_EQ(f->layerMask, layer::Bit(11));
    }
    EXPECT_GT(hits, 0);
}

// The scripted attacker: every opponent that has stood in the course for a second is struck
// down, and the humans are kept alive, until `deaths` deaths.
struct Attacker {
    SurvivalGame& r;
    GameEvents& events;
    // Ticks each opponent has spent enabled in the course since it was last struck down.
    std::map<const UnitLife*, int> since;
    std::vector<GameEvent> seen;
    // Starts listening before the first tick is played, so the events of the run are there to be
    // drained.
    explicit Attacker(SurvivalGame& run) : r(run), events(GameEvents::Listen(run.world())) {}
    // Returns at the wanted number of deaths or when maxTicks runs out, without reporting which,
    // so the caller has to check what was reached. Several deaths in one tick can take the count
    // past the target.
    void play(int deaths, int maxTicks) {
        int d = 0;
        for (int t = 0; t < maxTicks && d < deaths; ++t) {
            // Refilled before every tick, so damage does not add up from tick to tick and end the
            // run.
            r.life("Perso").Hp = 1;
            if (r.find("Perso 2")->activeInHierarchy()) r.life("Perso 2").Hp = 1;
            for (UnitLife* u : r.inCourse()) {
                // A disabled opponent keeps the count it has; it neither grows nor starts over.
                if (!u->enabled()) continue;
                // 50 ticks are one second. The count restarts at 0 after a strike, so the same
                // opponent has to stand another full second before the next one.
                if (++since[u] >= 50) {
                    u->Life->Hp = 0;
                    since[u] = 0;
                }
            }
            r.ticks(1);
            events.drain([&](const GameEvent& e) {
                // Keeps events of every kind for the caller, while only opponents' deaths count
                // towards the target.
                seen.push_back(e);
                if (e.kind == EventKind::Death && e.side == EventSide::Opponent) ++d;
            });
        }
    }
};

// The points for an opponent's nth death fit 1 + n / 2 in whole numbers: the first gives 1, the
// second and third 2, the sixth and seventh 4. The deaths are grouped by name, because each
// opponent has its own progression.
TEST(SurvivalRun, EachOpponentsDeathsScoreOneTwoTwoThreeThreeFourFour) {
    SurvivalGame r;
    Attacker a(r);
    a.play(40, 20000);
    std::map<std::string, std::vector<int>> points;
    float total = 0;
    int revives = 0;
    for (const GameEvent& e : a.seen) {
        if (e.kind == EventKind::Death && e.side == EventSide::Opponent) {
            points[e.name].push_back(e.points);
            total += static_cast<float>(e.points);
        }
        if (e.kind == EventKind::Revive) ++revives;
    }
    // Has to be an ASSERT: the line below copies seven entries and would read past the end of a
    // shorter list.
    ASSERT_GE(points["Ennemi 1"].size(), 7u);
    std::vector<int> first(points["Ennemi 1"].begin(), points["Ennemi 1"].begin() + 7);
    EXPECT_EQ(first, (std::vector<int>{1, 2, 2, 3, 3, 4, 4}));
    // More opponents join as the score grows: one more for every 4 points, up to four.
    EXPECT_EQ(points.size(), 4u);
    // Exact comparison works, since small whole numbers add up in a float without rounding.
    EXPECT_EQ(r.bar(1).TimeRecord, total);
    EXPECT_EQ(r.text("Score"), ScoreText(total));
    EXPECT_GE(revives, 40);
}

TEST(SurvivalRun, OpponentsComeInOutOfReachOnTheCourse) {
    for (bool partners : {false, true}) {
        SurvivalGame r(partners, partners ? -2 : -1);
        r.ticks(10);
        auto* spawner = r.world().findFirst<SurvivalSpawner>();
        ASSERT_NE(spawner, nullptr);
        auto* course = r.world().findFirst<SurvivorMapGeneration>();
        for (int i = 0; i < 60; ++i) {
            // The humans wander the course; an arrival is never within 14 of either.
            float x = -40 + static_cast<float>(i) * 4.9f;
            // Shifts every body of the fighter by the same amount, so the parts keep their places
            // relative to each other.
            auto moveTo = [&](const char* h, float to) {
                if (!r.find(h)->activeInHierarchy()) return;
                float dx = to - r.torso(h).x;
                for (sf::RigidBody* b : r.find(h)->getInChildren<sf::RigidBody>(false))
                    b->setPosition(b->position() + sf::Vec2{dx, 0});
            };
            moveTo("Perso", x);
            // With the partner 6 ahead, arrivals are barred from x - 14 to x + 20, a wider gap
            // than one human makes.
            moveTo("Perso 2", x + 6);
            sf::Vec2 p;
            // Asked directly, with no tick since the move, so the humans are still exactly where
            // they were put.
            ASSERT_TRUE(spawner->spawnPoint(p));
            for (const char* h : {"Perso", "Perso 2"}) {
                if (!r.find(h)->activeInHierarchy()) continue;
                EXPECT_GE(std::fabs(p.x - r.torso(h).x), 14.0f - 1e-3f) << h << " at " << x;
            }
            EXPECT_GE(p.x, course->courseStart());
            EXPECT_LE(p.x, course->courseEnd());
            EXPECT_GT(p.y, -1.0f);
            EXPECT_LT(p.y, 20.0f) << "comes in at the humans' level";
        }
    }
}

TEST(SurvivalRun, AnOpponentLeftFarBehindIsBroughtBackNearTheHuman) {
    SurvivalGame r;
    r.ticks(30);
    std::vector<UnitLife*> in = r.inCourse();
    ASSERT_EQ(in.size(), 1u);
    // Moves the opponent 120 units along the course as a whole; only its distance from the human
    // changes.
    for (sf::RigidBody* b : in[0]->gameObject().getInChildren<sf::RigidBody>(false))
        b->setPosition(b->position() + sf::Vec2{120, 0});
    r.ticks(6);
    float d = std::fabs(in[0]->Life->corps->position().x - r.torso("Perso").x);
    // The lower bound is the same distance of 14 that a new arrival keeps, less a little for
    // rounding. The upper one shows that the opponent really came back.
    EXPECT_GE(d, 14.0f - 1e-3f);
    EXPECT_LE(d, 19.5f);
}

TEST(SurvivalRun, TheEndScreenStoresTheBestAndOffersOneContinue) {
    // Declared outside the inner block, so the folder outlives the first game and the second one
    // can read what it left.
    TempDir dir("survival");
    {
        SurvivalGame r(false, -1, dir.path.string());
        r.ticks(10);
        r.bar(1).TimeRecord = 12;
        r.life("Perso").Hp = 0;
        r.ticks(2);
        EXPECT_TRUE(r.bar(1).STOP);
        EXPECT_EQ(r.text("Text Score"), "Score : 12");
        EXPECT_EQ(r.text("Best Text Score"), "Best Score : 12");
        EXPECT_TRUE(r.shown("Replay Survival"));
        EXPECT_TRUE(r.shown("Watch Video"));
        // The default of -1 tells a missing entry from a stored score of 0.
        EXPECT_EQ(r.engine->settings().getFloat(keys::kHighScore, -1), 12);
        // "Watch Video" with no advert to show: nothing happens.
        r.tap("Watch Video");
        r.ticks(5);
        EXPECT_TRUE(r.shown("Replay Survival"));
        // The rewarded video's payout continues the run with the score kept.
        for (barre* b : r.world().findAll<barre>(true))
            b->RewardDisplay = true;
        r.ticks(2);
        EXPECT_FALSE(r.bar(1).STOP);
        EXPECT_EQ(r.life("Perso").Hp, 1);
        EXPECT_FALSE(r.shown("Replay Survival"));
        EXPECT_FALSE(r.shown("Watch Video"));
        EXPECT_EQ(r.text("Text Score"), "");
        EXPECT_EQ(r.bar(1).TimeRecord, 12);
        // The second end offers only a new run; a lower best is not stored.
        r.engine->settings().setFloat(keys::kHighScore, 15);
        // 13 beats the earlier 12 but not the 15 just stored, so a run that saved its score
        // without comparing would be caught here.
        r.bar(1).TimeRecord = 13;
        r.life("Perso").Hp = 0;
        r.ticks(2);
        EXPECT_TRUE(r.shown("Replay Survival"));
        EXPECT_FALSE(r.shown("Watch Video"));
        EXPECT_EQ(r.engine->settings().getFloat(keys::kHighScore, -1), 15);
        EXPECT_EQ(r.text("Best Text Score"), "Best Score : 15");
        // Read before the tap, so that exactly one reload can be told from none or two.
        int64_t loads = r.world().sceneLoads();
        r.tap("Replay Survival");
        r.ticks(2);
        EXPECT_EQ(r.world().sceneLoads(), loads + 1);
        // bar() finds the bar of the newly loaded scene; a reference kept from before the tap
        // would belong to the old one.
        EXPECT_EQ(r.bar(1).TimeRecord, 0);
        EXPECT_TRUE(r.shown("Watch Video") == false);
    }
    // The best score outlives the game; the menu shows it.
    MenuGame again(1, dir.path.string());
    EXPECT_EQ(again.engine->settings().getFloat(keys::kHighScore, -1), 15);
    again.tapMode("Fight");
    EXPECT_EQ(Part<sf::TextLabel>(again.find("Map -1")->findChild("Meilleur")).text,
              "Best Score : 15");
}

TEST(SurvivalRun, AnAwardAtTheEndOfARunShowsBelowTheEndScreenForTwoSeconds) {
    SurvivalGame r;
    r.ticks(10);
    r.life("Perso").Hp = 0;
    r.ticks(2);
    ASSERT_TRUE(r.shown("Watch Video"));
    GameManager* gm = r.state();
    const int before = gm->SkinNumber;
    // A draw may award nothing, so it is repeated until the number changes, at most 400 times.
    // Stopping at the first change leaves a single award to show.
    for (int i = 0; i < 400 && gm->SkinNumber == before; ++i)
        gm->AddSkinRandom();
    ASSERT_NE(gm->SkinNumber, before);
    r.frames(1);
    sf::GameObject* banner = r.find("SkinSuccess");
    const auto& notice = Part<sf::Sprite>(banner);
    ASSERT_TRUE(notice.enabled);
    // The notice (1.6 high) clears the lowest button and draws over the end screen's veil.
    sf::GameObject* video = r.find("Watch Video");
    // The position is the button's centre, so half its height is taken off to get the lower edge.
    const float videoBottom = video->position().y - video->lossyScale().y / 2;
    // 0.8 is half the notice's height of 1.6: its upper edge must be below the button, and its
    // lower edge no more than 10 under the camera's centre.
    EXPECT_LT(banner->position().y + 0.8f, videoBottom);
    EXPECT_GT(banner->position().y - 0.8f, r.find("HUD Camera")->position().y - 10);
    EXPECT_GT(notice.sort.order, Part<sf::Sprite>(r.find("Voile")).sort.order);
    EXPECT_GT(Part<sf::TextLabel>(banner->findChild("Texte")).sort.order, notice.sort.order);
    // 130 frames are about 2.17 s at 60 a second, a little past the two seconds.
    r.frames(130);
    EXPECT_FALSE(notice.enabled) << "hidden after two seconds";
}

TEST(SurvivalRun, PausingOnTheEndScreenCoversItAndContinueBringsItBack) {
    SurvivalGame r;
    r.ticks(10);
    // A score other than 0 shows later that the text came back with its value.
    r.bar(1).TimeRecord = 7;
    r.life("Perso").Hp = 0;
    r.ticks(2);
    ASSERT_TRUE(r.shown("Replay Survival"));
    ASSERT_TRUE(r.shown("PImCol")) << "the way back to the menu from the end screen";
    r.tap("PImCol");
    EXPECT_TRUE(r.shown("Cont"));
    for (const char* name : {"Text Score", "Best Text Score", "Replay Survival", "Watch Video"})
        EXPECT_FALSE(r.shown(name)) << name << " under the pause screen";
    r.tap("Cont");
    EXPECT_FALSE(r.shown("Cont"));
    for (const char* name : {"Text Score", "Replay Survival", "Watch Video"})
        EXPECT_TRUE(r.shown(name)) << name;
    EXPECT_EQ(r.text("Text Score"), "Score : 7");
    // The pause's home button sits where "Play again" is: it must be the one a tap meets.
    r.tap("PImCol");
    r.tap("HomeR");
    r.frames(2);
    // Had the tap met "Play again" instead, the match scene would have been loaded again and the
    // active scene would not be the menu.
    EXPECT_EQ(r.world().activeSceneName(), "Menu");
}

TEST(SurvivalRun, HeadlessRunsPrintEachRunAndKeepTheBestAcrossLaunches) {
    TempDir dir("headless");
    AppRun first = RunApp({"--headless", "--mode", "survival", "--rounds", "2", "--ticks", "6000",
                           "--events", "--data-dir", dir.path.string()});
    ASSERT_EQ(first.code, 0) << first.text;
    int runs = 0, runEvents = 0;
    for (const std::string& l : first.lines) {
        // Parsing throws on anything that is not JSON, so with --events on, every line printed has
        // to be a JSON value of its own.
        nlohmann::json j = nlohmann::json::parse(l);
        if (j.contains("run")) {
            ++runs;
            EXPECT_TRUE(j.contains("score") && j.contains("best"));
        }
        // value() gives the empty string where a line has no "event", so the run and summary lines
        // pass through here without an error.
        if (j.value("event", "") == "run") ++runEvents;
    }
    EXPECT_EQ(runs, 2) << first.text;
    EXPECT_EQ(runEvents, 2);
    // The summary has to be the last line printed.
    nlohmann::json summary = nlohmann::json::parse(first.lines.back())["summary"];
    EXPECT_EQ(summary["runs"], 2);
    // A second launch with the same data folder starts from the stored best.
    sf::Settings stored(dir.settings());
    // The object is still alive when the second run starts, so the value must reach the folder
    // through this call and not through its destructor.
    stored.setFloat(keys::kHighScore, 40);
    AppRun second = RunApp({"--headless", "--mode", "survival2", "--arena", "-2", "--ticks", "6000",
                            "--data-dir", dir.path.string()});
    ASSERT_EQ(second.code, 0);
    nlohmann::json last = nlohmann::json::parse(second.lines.back())["summary"];
    // The summary must give the stored 40 itself, which holds as long as the 6000 ticks, two
    // minutes of play, do not score more than that.
    EXPECT_EQ(last["best"], 40.0);
}

}  // namespace
}  // namespace game::test
