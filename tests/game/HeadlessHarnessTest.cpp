// What scripts and tests rely on in headless runs: taps keyed by frame reach a paused match,
// state lines carry the life record, and runs that cannot do what they were asked are refused
// with exit code 2 before they start.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "AppRun.hpp"
#include "GameFixture.hpp"
#include "TempFolder.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace game::test {
namespace {

using nlohmann::json;

std::vector<json> Lines(const AppRun& r) {
    std::vector<json> out;
    for (const std::string& l : r.lines)
        out.push_back(json::parse(l));
    return out;
}

// The middle of the named object's screen rectangle in a scene dump.
bool Centre(const std::vector<json>& dump, const std::string& name, double& x, double& y) {
    for (const json& o : dump)
        if (o.value("name", "") == name && o.value("active", false) && o.contains("rect") &&
            o["rect"].is_array()) {
            const json& r = o["rect"];
            x = r[0].get<double>() + r[2].get<double>() / 2;
            y = r[1].get<double>() + r[3].get<double>() / 2;
            return true;
        }
    return false;
}

std::string FrameTap(int frame, double x, double y) {
    std::ostringstream s;
    s << R"({"frame":)" << frame << R"(,"touch":{"id":0,"phase":"began","x":)" << x << R"(,"y":)"
      << y << "}}\n"
      << R"({"frame":)" << frame + 2 << R"(,"touch":{"id":0,"phase":"ended","x":)" << x
      << R"(,"y":)" << y << "}}\n";
    return s.str();
}

TEST(HeadlessHarness, TapsKeyedByFramePauseAndContinueAMatch) {
    sf::test::TempFolder dir("harness");
    const std::string input = dir.file("taps.jsonl");
    const std::vector<std::string> duel = {"--headless", "--mode",      "duel", "--arena",
                                           "0",          "--ticks",     "200",  "--input",
                                           input,        "--dump-scene"};
    std::ofstream(input) << "";
    double px = 0, py = 0, cx = 0, cy = 0;
    ASSERT_TRUE(Centre(Lines(RunApp(duel)), "PImCol", px, py));

    // Paused at frame 60: the ticks stop there, the frames run out, and the pause screen is up.
    std::string taps = FrameTap(60, px, py);
    std::ofstream(input) << taps;
    AppRun paused = RunApp(duel);
    ASSERT_EQ(paused.code, 0) << paused.error;
    std::vector<json> lines = Lines(paused);
    ASSERT_TRUE(Centre(lines, "Cont", cx, cy)) << "the pause screen's continue button";
    int64_t stoppedAt = -1;
    for (const json& l : lines)
        if (l.contains("fighters")) stoppedAt = l["tick"].get<int64_t>();
    EXPECT_GT(stoppedAt, 40);
    EXPECT_LT(stoppedAt, 60);

    // A tap on continue, hundreds of frames later, lets the match run to its last tick.
    std::ofstream(input) << taps + FrameTap(400, cx, cy);
    AppRun resumed = RunApp(duel);
    ASSERT_EQ(resumed.code, 0) << resumed.error;
    lines = Lines(resumed);
    double ignored = 0;
    EXPECT_FALSE(Centre(lines, "Cont", ignored, ignored)) << "the pause screen has gone";
    int64_t last = -1;
    for (const json& l : lines)
        if (l.contains("fighters")) last = l["tick"].get<int64_t>();
    EXPECT_EQ(last, 200);
}

TEST(HeadlessHarness, StateLinesShowTheLifeRecordAfterAKill) {
    AppRun r = RunApp({"--headless", "--mode", "demo", "--weapons", "1,1", "--arena", "0", "--seed",
                       "3", "--rounds", "1", "--every", "1"});
    ASSERT_EQ(r.code, 0) << r.error;
    std::vector<json> lines = Lines(r);
    json state, round;
    for (const json& l : lines) {
        if (l.contains("round")) {
            round = l;
            break;
        }
        if (l.contains("fighters")) state = l;
    }
    ASSERT_FALSE(round.is_null()) << r.text;
    ASSERT_FALSE(state.is_null());
    const int loser = round["winner"] == "blue" ? 1 : 0;
    ASSERT_EQ(state["fighters"].size(), 2u);
    EXPECT_EQ(state["fighters"][loser]["hp"].get<double>(), 0.0) << state.dump();
    for (int side = 0; side < 2; ++side)
        EXPECT_EQ(state["fighters"][side]["hp"], round["hp"][side]) << state.dump();
}

TEST(HeadlessHarness, RunsThatCannotDoWhatTheyAskAreRefusedWithCodeTwo) {
    sf::test::TempFolder dir("harness");
    const std::string file = dir.file("a-file");
    std::ofstream(file) << "not a folder";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"a picture after the last tick",
         {"--ticks", "10", "--screenshot", dir.file("late.png"), "--at-tick", "11"},
         "after the run's last tick"},
        {"a scene dump after the last tick",
         {"--mode", "duel", "--ticks", "10", "--dump-scene", "--at-tick", "500"},
         "after the run's last tick"},
        {"a data folder that is a file", {"--ticks", "10", "--data-dir", file}, "not a folder"},
        {"a data folder inside a file",
         {"--ticks", "10", "--data-dir", file + "/settings"},
         "cannot make the folder"},
        {"an arena not in the catalogue", {"--arena", "99", "--ticks", "10"}, "built arenas: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ::testing::internal::CaptureStderr();
        AppRun r = RunApp(args);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.lines.empty()) << r.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // The last tick itself is in the run.
    AppRun r = RunApp({"--headless", "--ticks", "10", "--dump-scene", "--at-tick", "10"});
    EXPECT_EQ(r.code, 0);
}

// A burst spreads as the frames run, whether a picture is drawn or not, so a headless
// screenshot shows it where a window would; drawing moves nothing.
TEST(HeadlessHarness, ParticlesMoveWithTheFramesNotWithThePictures) {
    Sandbox g;
    sf::GameObject* o = g.object("sparks", {0, 5});
    auto* e = g.world().addComponent<sf::ParticleEmitter>(o);
    e->burst = 10;
    e->startSpeedMin = e->startSpeedMax = 6;
    e->startLifetime = 5;
    g.frames(31);  // the burst, then half a second
    ASSERT_EQ(e->particles().size(), 10u);
    const sf::Vec2 at = e->particles().front().pos;
    EXPECT_NEAR((at - sf::Vec2(0, 5)).magnitude(), 3.0f, 0.01f);
    auto backend = sf::SdlRenderBackend::CreateOffscreen(64, 36);
    ASSERT_TRUE(backend);
    g.engine->render(*backend);
    g.engine->render(*backend);
    EXPECT_EQ(e->particles().front().pos, at);
}

// A run that makes no picture skips what only changes pictures, and plays exactly as the same
// run made with pictures (a scene dump at its last tick). Survival shows it soonest: a revived
// opponent takes a colour for each of its sprites from the match's random numbers.
TEST(HeadlessHarness, RunsWithoutPicturesPlayAsRunsWithThem) {
    auto play = [](bool picture) {
        sf::test::TempFolder dir("pictures");
        std::vector<std::string> args = {
            "--headless", "--mode", "survival",   "--seed",         "1", "--ticks", "700",
            "--every",    "50",     "--data-dir", dir.path.string()};
        if (picture) args.insert(args.end(), {"--dump-scene", "--at-tick", "700"});
        AppRun r = RunApp(args);
        EXPECT_EQ(r.code, 0);
        std::vector<std::string> played;
        for (const std::string& l : r.lines)
            if (l.rfind("{\"tick\"", 0) == 0 || l.rfind("{\"run\"", 0) == 0) played.push_back(l);
        return played;
    };
    const std::vector<std::string> without = play(false);
    EXPECT_GE(without.size(), 10u);
    EXPECT_EQ(without, play(true));
}

}  // namespace
}  // namespace game::test
