#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AppRun.hpp"
#include "app/ReplayFile.hpp"
#include "app/WindowPlay.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game::test {
namespace {

std::string DataFile(const std::string& name) {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/') + 1) + "data/" + name;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct TempFile {
    std::string path;
    explicit TempFile(const std::string& name) : path(testing::TempDir() + name) {}
    ~TempFile() { std::remove(path.c_str()); }
};

TEST(Determinism, StoredScriptedMatchGivesTheStoredHashes) {
    std::vector<std::string> expected;
    std::istringstream in(ReadAll(DataFile("determinism.expected")));
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') expected.push_back(l);
    ASSERT_EQ(expected.size(), 4u);
    AppRun r = RunApp({"--headless", "--mode", "cpu", "--level", "7", "--seed", "42", "--rounds",
                       "3", "--health-bars", "on", "--options", "gravity,shield", "--input",
                       DataFile("determinism_input.jsonl"), "--hash"});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(r.lines, expected);
}

TEST(Replay, RecordThenReplayGivesTheSameLinesAndHashes) {
    TempFile tape("three_rounds.replay");
    AppRun recorded = RunApp({"--headless", "--mode", "cpu", "--seed", "8", "--rounds", "3",
                              "--every", "25", "--hash", "--health-bars", "on", "--input",
                              DataFile("determinism_input.jsonl"), "--record", tape.path});
    ASSERT_EQ(recorded.code, 0) << recorded.error;
    ASSERT_GT(recorded.lines.size(), 50u);
    int roundLines = 0;
    for (const std::string& l : recorded.lines)
        if (l.rfind("{\"round\"", 0) == 0) ++roundLines;
    EXPECT_EQ(roundLines, 3);
    AppRun replayed = RunApp({"--headless", "--replay", tape.path, "--every", "25", "--hash"});
    ASSERT_EQ(replayed.code, 0) << replayed.error;
    EXPECT_EQ(replayed.text, recorded.text);
}

TEST(Replay, FileKeepsSticksAndTouchesExactly) {
    app::ReplayFile f;
    f.config.mode = app::Mode::Cpu;
    f.config.weapons = std::array<int, 2>{0, 1};
    f.config.options = std::vector<std::string>{"shield"};
    f.settings.ints["hasRated"] = 1;
    f.settings.floats["HighScore"] = 12.5f;
    f.frames.resize(3);
    f.frames[1].screen = {1000, 333.3f};
    f.frames[1].touches = {{2, {101.1f, 7.7f}, {0.3f, -1e-7f}, sf::TouchPhase::Moved}};
    f.frames[2].screen = f.frames[1].screen;
    f.ticks.resize(2);
    f.ticks[0].sticks[1] = sf::Vec2{0.1f, -1.0f / 3};
    f.ticks[1].sticks[0] = sf::Vec2{-0.70710677f, 0.70710677f};
    f.ticks[1].touches = {{0, {5, 6}, {}, sf::TouchPhase::Began},
                          {0, {5, 9}, {0, 3}, sf::TouchPhase::Ended}};
    app::ReplayFile back;
    std::string error;
    ASSERT_TRUE(app::ReplayFile::Parse(f.text(), "mem", back, error)) << error;
    EXPECT_EQ(back.config.toJson(), f.config.toJson());
    EXPECT_EQ(back.settings.ints, f.settings.ints);
    EXPECT_EQ(back.settings.floats, f.settings.floats);
    ASSERT_EQ(back.frames.size(), 3u);
    EXPECT_EQ(back.frames[0].screen, sf::Vec2(1280, 720));
    EXPECT_EQ(back.frames[2].screen, sf::Vec2(1000, 333.3f));  // kept until it changes
    ASSERT_EQ(back.frames[1].touches.size(), 1u);
    EXPECT_EQ(back.frames[1].touches[0].position, f.frames[1].touches[0].position);
    EXPECT_EQ(back.frames[1].touches[0].delta, f.frames[1].touches[0].delta);
    ASSERT_EQ(back.ticks.size(), 2u);
    EXPECT_EQ(back.ticks[0].sticks[1], f.ticks[0].sticks[1]);
    EXPECT_FALSE(back.ticks[0].sticks[0].has_value());
    EXPECT_EQ(back.ticks[1].sticks[0], f.ticks[1].sticks[0]);
    EXPECT_FALSE(back.ticks[1].sticks[1].has_value());
    ASSERT_EQ(back.ticks[1].touches.size(), 2u);
    EXPECT_EQ(back.ticks[1].touches[1].phase, sf::TouchPhase::Ended);
    EXPECT_EQ(back.text(), f.text());
}

TEST(Replay, DamagedAndOtherFormatFilesAreRefused) {
    app::ReplayFile f;
    f.frames.resize(2);
    f.ticks.resize(2);
    f.ticks[1].sticks[0] = sf::Vec2{0.5f, 0.5f};
    const std::string good = f.text();
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    std::string lastLineGone = good.substr(0, good.rfind("{\"end\""));
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"cut before the end line", lastLineGone, "end line is missing"},
        {"cut in the middle of a line", good.substr(0, good.size() - 9), "cut short"},
        {"a stick changed", replace("0.5,0.5", "0.5,0.25"), "checksum"},
        {"a line that is not JSON", replace("{\"t\":1", "{\"t\":1,,"), "not a JSON object"},
        {"an older format", replace("\"format\":1", "\"format\":0"), "older version"},
        {"a newer format", replace("\"format\":1", "\"format\":2"), "newer version"},
        {"another kind of file", "{\"tick\":3,\"left\":[1,0]}\n", "not a Stickfray replay"},
        {"an empty file", "", "empty"},
        {"text after the end", good + "{\"t\":1,\"sticks\":[null,null]}\n", "after the end"},
    };
    for (const Case& c : cases) {
        app::ReplayFile out;
        std::string error;
        EXPECT_FALSE(app::ReplayFile::Parse(c.text, "match.replay", out, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("match.replay"), std::string::npos) << c.what << ": " << error;
    }
    // The program refuses it with exit code 2 and prints nothing.
    TempFile bad("old.replay");
    std::ofstream(bad.path, std::ios::binary) << cases[4].text;
    AppRun r = RunApp({"--headless", "--replay", bad.path});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.lines.empty());
}

// The window's sequence of matches, on headless platforms.
struct Screen {
    std::unique_ptr<app::WindowPlay> play;
    explicit Screen(app::Options o) {
        app::RegisterGameTypes();
        sf::SetLogQuiet(true);
        o.seedGiven = true;
        auto platform = [](bool) {
            app::Match::Platform p;
            p.assetDir = SF_ASSET_DIR;
            return p;
        };
        uint64_t next = 100;
        play = std::make_unique<app::WindowPlay>(o, platform, [next]() mutable { return next++; });
        std::string error;
        int code = 0;
        EXPECT_TRUE(play->begin(error, code)) << error;
    }
};

TEST(WindowReplay, LastRoundIsWatchedExactlyThenTheMatchGoesOn) {
    app::Options o;
    o.mode = app::Mode::Cpu;
    o.seed = 4;
    Screen s(o);
    app::Match* live = s.play->live();
    ASSERT_NE(live, nullptr);
    // Play into the second round, noting the physics state after every frame.
    std::vector<uint64_t> hashes;
    while (live->recorder().roundStarts().size() < 2 ||
           live->world().clock().frameCount < live->recorder().roundStarts()[1] + 30) {
        s.play->frame();
        hashes.push_back(live->engine().physics().stateHash());
        ASSERT_LT(hashes.size(), 40000u) << "no round ended";
    }
    int64_t from = live->recorder().roundStarts()[0], until = live->recorder().roundStarts()[1];
    live->engine().input().keyEvent(sf::Key::Replay, true);
    s.play->frame();  // the frame that hears R
    int64_t paused = live->world().clock().frameCount;
    ASSERT_TRUE(s.play->watching());
    EXPECT_EQ(s.play->live(), nullptr);
    int64_t watched = 0;
    while (s.play->watching()) {
        s.play->frame();
        app::Match& shown = s.play->shown();
        if (&shown == live) continue;  // still catching up
        int64_t f = shown.world().clock().frameCount;
        ASSERT_GE(f, from);
        ASSERT_LE(f, until);
        EXPECT_EQ(shown.engine().physics().stateHash(), hashes[static_cast<size_t>(f - 1)])
            << "frame " << f;
        ++watched;
    }
    EXPECT_GE(watched, until - from - 1);
    // The live match waited and carries on.
    EXPECT_EQ(s.play->live(), live);
    EXPECT_EQ(live->world().clock().frameCount, paused);
    s.play->frame();
    EXPECT_EQ(live->world().clock().frameCount, paused + 1);
}

TEST(WindowReplay, AnyPressLeavesTheDemoForTheMenu) {
    app::Options o;
    o.mode = app::Mode::Demo;
    Screen s(o);
    ASSERT_TRUE(s.play->attract());
    for (int i = 0; i < 30; ++i)
        s.play->frame();
    s.play->live()->engine().input().fingerDown(1, {0.5f, 0.5f});
    s.play->frame();
    EXPECT_FALSE(s.play->attract());
    app::Match* live = s.play->live();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->world().activeSceneName(), "Menu");
    // Nobody is computer-played any more: the menu decides the next match.
    for (int i = 0; i < 30; ++i)
        s.play->frame();
    EXPECT_TRUE(live->world().findAll<PlayerDirection>(false).empty());
}

}  // namespace
}  // namespace game::test
