// The game's event stream and headless --events: what is reported, in which order, and that
// listening changes nothing in the match.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AppRun.hpp"
#include "TempFolder.hpp"
#include "state/GameEvents.hpp"

namespace game::test {
namespace {

using nlohmann::json;

std::string WriteInput(const sf::test::TempFolder& dir, const std::string& name,
                       const std::string& text) {
    std::string path = dir.file(name);
    std::ofstream(path) << text;
    return path;
}

std::vector<json> Parse(const AppRun& r) {
    std::vector<json> out;
    for (const std::string& l : r.lines)
        out.push_back(json::parse(l));
    return out;
}

TEST(Events, SwordHitToTheHeadThenTheRound) {
    // Blue walks in with the blade held low: the first hit takes red's head.
    sf::test::TempFolder dir("events");
    std::string input = WriteInput(dir, "walk.jsonl", "{\"tick\":0,\"left\":[1,-0.5]}\n");
    std::vector<std::string> args = {"--headless", "--weapons", "1,1",        "--arena",
                                     "0",          "--rounds",  "1",          "--health-bars",
                                     "off",        "--input",   input.c_str()};
    AppRun quiet = RunApp(args);
    args.push_back("--events");
    AppRun loud = RunApp(args);
    ASSERT_EQ(loud.code, 0) << loud.error;
    std::vector<json> lines = Parse(loud);

    size_t hit = 0, death = 0, round = 0, roundLine = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const json& j = lines[i];
        std::string ev = j.value("event", "");
        if (ev == "hit" && !hit) hit = i + 1;
        if (ev == "death") death = i + 1;
        if (ev == "round") round = i + 1;
        if (j.contains("round") && !j.contains("event")) roundLine = i + 1;
    }
    ASSERT_TRUE(hit && death && round && roundLine) << loud.text;
    const json& h = lines[hit - 1];
    EXPECT_EQ(h["scene"], "duel");
    EXPECT_EQ(h["attacker"], "blue");
    EXPECT_EQ(h["victim"], "red");
    EXPECT_EQ(h["zone"], "head");
    EXPECT_NEAR(h["damage"].get<double>(), 1.5 / 1.2, 1e-4);
    EXPECT_LT(hit, death);
    EXPECT_LT(death, round);
    EXPECT_LT(round, roundLine);
    EXPECT_EQ(lines[death - 1]["side"], "red");
    const json& r = lines[round - 1];
    EXPECT_EQ(r["winner"], "blue");
    EXPECT_EQ(r["by"], "life");
    EXPECT_EQ(r["victories"], json::parse("[1, 0]"));
    EXPECT_LE(h["tick"].get<int>(), r["tick"].get<int>());

    // Listening changes nothing: the other lines are the same as in a run without --events.
    std::vector<std::string> rest;
    for (const std::string& l : loud.lines)
        if (l.find("\"event\":") == std::string::npos) rest.push_back(l);
    EXPECT_EQ(rest, quiet.lines);
}

TEST(Events, RoundEventsAgreeWithTheRoundLines) {
    // The computer on both sides over the spiked pit: rounds end by life and by the pit.
    AppRun r = RunApp({"--headless", "--mode", "demo", "--weapons", "1,1", "--arena", "2",
                       "--rounds", "6", "--seed", "3", "--events"});
    ASSERT_EQ(r.code, 0) << r.error;
    std::vector<json> lines = Parse(r);
    json lastRound;
    int rounds = 0;
    for (const json& j : lines) {
        if (j.value("event", "") == "round") lastRound = j;
        if (j.contains("round") && !j.contains("event")) {
            ++rounds;
            ASSERT_FALSE(lastRound.is_null()) << j.dump();
            EXPECT_EQ(lastRound["winner"], j["winner"]) << j.dump();
            EXPECT_EQ(lastRound["by"], j["by"]) << j.dump();
            EXPECT_EQ(lastRound["victories"], j["victories"]) << j.dump();
            lastRound = json();
        }
    }
    EXPECT_EQ(rounds, 6);
}

TEST(Events, RingKeepsOrderDropsWhenFullAndIsSilentUnheard) {
    sf::World w(sf::Services{});
    EmitPower(w, EventSide::Blue, 1);
    EXPECT_EQ(GameEvents::Of(w), nullptr);  // nobody listens: nothing kept

    GameEvents& ev = GameEvents::Listen(w);
    ASSERT_EQ(GameEvents::Of(w), &ev);
    for (size_t i = 0; i < GameEvents::kCapacity + 3; ++i)
        EmitHit(w, EventSide::Red, EventSide::Blue, HitZone::Limb, static_cast<float>(i));
    EXPECT_EQ(ev.pending(), GameEvents::kCapacity);
    EXPECT_EQ(ev.dropped(), 3);
    float next = 0;
    bool ordered = true;
    ev.drain([&](const GameEvent& e) { ordered = ordered && e.damage == next++; });
    EXPECT_TRUE(ordered);
    EXPECT_EQ(ev.pending(), 0u);

    // Names are copied (the object may be gone when the line is printed) and cut to fit.
    std::string longName(60, 'x');
    EmitSpawn(w, EventSide::Red, longName.c_str(), {1, 2});
    ev.drain([&](const GameEvent& e) {
        EXPECT_EQ(std::string(e.name), longName.substr(0, GameEvent::kNameSize - 1));
        EXPECT_EQ(e.position.y, 2);
    });

    GameEvents::Listen(w, false);
    EXPECT_EQ(GameEvents::Of(w), nullptr);
}

}  // namespace
}  // namespace game::test
