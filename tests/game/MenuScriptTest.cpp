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
#include "state/Catalogue.hpp"
#include "state/Markers.hpp"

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

// The menu shows the catalogue: a preview per arena row and a picture per weapon row on each
// side, with the row's caption, label and art, locked exactly where nothing is built yet.
TEST(MenuScript, PicturesAndPreviewsAreTheCataloguesRows) {
    Game g;
    g.boot();
    const Catalogue& cat = Catalogue::Of(g.world());
    auto locked = [](const sf::GameObject& o) {
        for (ComingSoon* c : o.getInChildren<ComingSoon>(true))
            if (c->gameObject().activeSelf()) return true;
        return false;
    };
    std::map<int, const sf::GameObject*> previews;
    for (game::map* m : g.world().findAll<game::map>(true))
        previews[m->MapNum] = &m->gameObject();
    ASSERT_EQ(previews.size(), cat.arenas().size());
    for (const ArenaRow& row : cat.arenas()) {
        SCOPED_TRACE("arena " + std::to_string(row.number));
        ASSERT_EQ(previews.count(row.number), 1u);
        const sf::GameObject& p = *previews[row.number];
        EXPECT_EQ(locked(p), !row.random && !row.built());
        const sf::GameObject* caption = p.findChild("Nom");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->get<sf::TextLabel>()->text, row.title);
    }
    std::map<int, const sf::GameObject*> blue, red;
    for (ArmeBleu* a : g.world().findAll<ArmeBleu>(true))
        blue[a->num] = &a->gameObject();
    for (ArmeRouge* a : g.world().findAll<ArmeRouge>(true))
        red[a->num] = &a->gameObject();
    ASSERT_EQ(blue.size(), cat.weapons().size());
    ASSERT_EQ(red.size(), cat.weapons().size());
    for (const WeaponRow& row : cat.weapons()) {
        SCOPED_TRACE("weapon " + std::to_string(row.number));
        for (const auto* side : {&blue, &red}) {
            ASSERT_EQ(side->count(row.number), 1u);
            const sf::GameObject& p = *side->at(row.number);
            EXPECT_EQ(locked(p), row.number != 0 && !row.built());
            EXPECT_EQ(p.get<sf::Sprite>()->art, g.engine->assets().art(row.picture));
        }
    }
    // The sword and the whip (offered after the 32) are shown without a lock.
    EXPECT_FALSE(locked(*blue[1]));
    EXPECT_FALSE(locked(*blue[33]));
}

}  // namespace
}  // namespace game::test
