// The menu driven like a player's script: find the buttons with the scene dump, then tap their
// screen rectangles with scripted touch lines, from the first page to a started duel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "MenuFixture.hpp"
#include "app/Headless.hpp"
#include "app/Options.hpp"
#include "app/SceneDump.hpp"
#include "app/ScriptInput.hpp"
#include "match/GameBegin.hpp"
#include "menus/MenuMarkers.hpp"
#include "menus/MenuTables.hpp"
#include "state/Markers.hpp"
#include "state/WeaponTable.hpp"

namespace game::test {
namespace {

using json = nlohmann::ordered_json;

// A string field of a dump line ("" when absent).
std::string Text(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get_ref<const std::string&>() : std::string();
}

// The middle of the rectangle of the active object with this name (or tag), from a dump.
bool Centre(const std::vector<json>& dump, const std::string& name, sf::Vec2& out,
            bool byTag = false) {
    for (const json& o : dump) {
        if (Text(o, byTag ? "tag" : "name") != name) continue;
        if (!o.contains("rect") || o["rect"].is_null()) continue;
        const json& r = o["rect"];
        out = {r[0].get<float>() + r[2].get<float>() / 2,
               r[1].get<float>() + r[3].get<float>() / 2};
        return true;
    }
    return false;
}

std::string TouchLines(int64_t tick, sf::Vec2 p) {
    std::ostringstream s;
    s << "{\"tick\":" << tick << ",\"touch\":{\"id\":0,\"phase\":\"began\",\"x\":" << p.x
      << ",\"y\":" << p.y << "}}\n"
      << "{\"tick\":" << tick + 2 << ",\"touch\":{\"id\":0,\"phase\":\"ended\",\"x\":" << p.x
      << ",\"y\":" << p.y << "}}\n";
    return s.str();
}

TEST(MenuScript, TouchLinesDriveTheMenuIntoADuel) {
    MenuGame g;
    app::ScriptInput script;
    std::string error;
    g.world().onTickStart = [&] { script.apply(g.world().clock().tickCount, g.input()); };
    // Each step: dump the page, tap a button, give the menu time to react.
    auto step = [&](const std::string& name, bool byTag = false, int wait = 30) {
        sf::Vec2 p;
        ASSERT_TRUE(Centre(app::SceneObjectsJson(g.world()), name, p, byTag)) << name;
        int64_t t = g.world().clock().tickCount + 2;
        ASSERT_TRUE(script.parse(TouchLines(t, p), "script", error)) << error;
        g.ticks(wait);
    };
    step("Player1", true);
    step("skinB+");
    step("AiLevel");
    step("Outline Bleu");
    step("WeaponRed-");
    step("Go", false, 40);
    ASSERT_EQ(g.world().activeSceneName(), "duel");
    GameManager* gm = g.state();
    EXPECT_TRUE(gm->OnePlayer);
    EXPECT_FALSE(gm->Survival);
    EXPECT_EQ(gm->AiLevel, 6);
    EXPECT_EQ(gm->player1Skin, 8);
    EXPECT_EQ(gm->skinColor, BodyColor(8));
    EXPECT_TRUE(gm->Outline1);
    EXPECT_EQ(gm->weaponB, 1);
    EXPECT_EQ(gm->weaponR, 0);
    EXPECT_EQ(gm->map, 21);
    // The match built itself from that state: one human, so the unused left stick is gone
    // and the blue fighter wears the chosen colour.
    EXPECT_FALSE(g.shown("Left Joystick"));
    EXPECT_TRUE(g.shown("Right Joystick"));
    sf::GameObject* torso = g.find("Corps");
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(torso->get<sf::Sprite>()->color, BodyColor(8));
}

struct HeadlessRun {
    std::vector<json> lines;
    int code = -1;
};

HeadlessRun RunHeadless(std::vector<std::string> args) {
    setenv("SF_ASSETS", SF_ASSET_DIR, 1);
    app::RegisterGameTypes();
    args.insert(args.begin(), "--headless");
    std::string error;
    auto o = app::ParseOptions(args, error);
    EXPECT_TRUE(o) << error;
    HeadlessRun run;
    if (!o) return run;
    ::testing::internal::CaptureStdout();
    run.code = app::RunHeadless(*o);
    std::istringstream out(::testing::internal::GetCapturedStdout());
    for (std::string l; std::getline(out, l);)
        if (!l.empty()) run.lines.push_back(json::parse(l));
    return run;
}

TEST(MenuScript, TheProgramStartsOnTheMenuAndGoesToTheDuelByTouches) {
    TempDir d("program");
    std::string input = (d.path / "taps.jsonl").string();
    std::string taps;
    auto write = [&] { std::ofstream(input) << taps; };
    // Find, tap, and find again on the new page: the way a script is written.
    auto dumpAt = [&](int64_t tick) {
        write();
        HeadlessRun r = RunHeadless({"--ticks", std::to_string(tick + 1), "--dump-scene",
                                     "--at-tick", std::to_string(tick), "--input", input});
        EXPECT_EQ(r.code, 0);
        return r.lines;
    };
    std::vector<json> first = dumpAt(10);
    ASSERT_FALSE(first.empty());
    for (const json& l : first)
        EXPECT_EQ(l["scene"], "Menu");
    sf::Vec2 p;
    ASSERT_TRUE(Centre(first, "Player2", p, true));
    taps += TouchLines(12, p);
    std::vector<json> second = dumpAt(50);
    EXPECT_FALSE(Centre(second, "Player2", p, true)) << "the first page has gone";
    ASSERT_TRUE(Centre(second, "Go", p));
    taps += TouchLines(52, p);
    write();
    HeadlessRun r = RunHeadless({"--ticks", "200", "--input", input, "--dump-scene"});
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back()["scene"], "duel");
    bool redFighter = false, bothSticks = true;
    json head;
    for (const json& l : r.lines) {
        EXPECT_TRUE(l.contains("scene"));
        if (Text(l, "path") == "Perso/Tete") head = l["components"];
        if (Text(l, "name") == "Perso 2") redFighter = l["active"];
        if (Text(l, "name") == "Left Joystick" || Text(l, "name") == "Right Joystick")
            bothSticks = bothSticks && l["active"].get<bool>();
    }
    EXPECT_TRUE(redFighter);
    EXPECT_TRUE(bothSticks) << "two players keep both sticks";
    // Engine components and behaviours are listed alike, in the order they were added.
    ASSERT_TRUE(head.is_array());
    ASSERT_GE(head.size(), 3u);
    EXPECT_EQ(head[0], "RigidBody");
    EXPECT_EQ(head[1], "CircleCollider");
    EXPECT_NE(std::find(head.begin(), head.end(), "TraverseCol"), head.end()) << head.dump();
}

TEST(MenuScript, MatchFlagsStillStartInTheMatch) {
    HeadlessRun r = RunHeadless({"--ticks", "20", "--arena", "1"});
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back()["scene"], "duel");
    EXPECT_EQ(r.lines.back()["fighters"].size(), 2u);
}

// The menu marks as coming soon exactly the arenas and weapons the match does not have.
TEST(MenuScript, ComingSoonMarksMatchWhatTheMatchHas) {
    Game g;
    g.boot();
    std::map<int, bool> arenaSoon, weaponSoon;
    for (game::map* m : g.world().findAll<game::map>(true))
        arenaSoon[m->MapNum] = !m->gameObject().getInChildren<ComingSoon>(true).empty();
    for (ArmeBleu* a : g.world().findAll<ArmeBleu>(true))
        weaponSoon[a->num] = !a->gameObject().getInChildren<ComingSoon>(true).empty();
    g.world().loadNow("duel");
    GameBegin* begin = g.world().findFirst<GameBegin>();
    ASSERT_NE(begin, nullptr);
    ASSERT_EQ(arenaSoon.size(), 44u);
    for (auto [arena, soon] : arenaSoon) {
        bool built;
        if (arena == 21)
            built = true;  // a random draw among the built ones
        else if (arena < 0)
            built = static_cast<bool>(arena == -1 ? begin->SurvivalMap : begin->SurvivalMap2);
        else
            built = static_cast<bool>(begin->Map[GameBegin::TemplateSlot(arena)]);
        EXPECT_EQ(soon, !built) << "arena " << arena;
    }
    ASSERT_EQ(weaponSoon.size(), 33u);
    for (auto [weapon, soon] : weaponSoon) {
        bool built =
            weapon == 0 || g.find(WeaponTable()[static_cast<size_t>(weapon)].blue[0]) != nullptr;
        EXPECT_EQ(soon, !built) << "weapon " << weapon;
    }
}

}  // namespace
}  // namespace game::test
