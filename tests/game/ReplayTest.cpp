/*
 * Checks that a match can be repeated exactly from its recorded input. Some tests run the whole
 * program headless and compare its output lines and hashes, either with a stored file or between a
 * recording and its replay. Others build a replay in memory, turn it into text and parse it back,
 * whole or damaged. The window tests drive the play one frame at a time, log the physics hash of
 * each live frame, and compare the watched round with that log. That log is passed on between
 * calls, so a gap in it would break a later comparison.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AppRun.hpp"
#include "TempFolder.hpp"
#include "app/ReplayFile.hpp"
#include "app/WindowPlay.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game::test {
namespace {

// The data folder is found beside this source file through __FILE__. If that path holds no slash,
// find_last_of gives npos, adding 1 wraps to 0, and the result is "data/" plus the name, relative
// to the working directory.
std::string DataFile(const std::string& name) {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/') + 1) + "data/" + name;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so callers must check what they got.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A file in a folder of the test's own.
struct TempFile {
    // The folder must stay declared before the path, because members are initialised in
    // declaration order and the path is made from the folder.
    sf::test::TempFolder folder{"replay"};
    std::string path;
    explicit TempFile(const std::string& name) : path(folder.file(name)) {}
};

TEST(Determinism, StoredScriptedMatchGivesTheStoredHashes) {
    std::vector<std::string> expected;
    std::istringstream in(ReadAll(DataFile("determinism.expected")));
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') expected.push_back(l);
    // A missing or unreadable file leaves the list empty and is reported here, before the match is
    // run.
    ASSERT_EQ(expected.size(), 4u);
    // These arguments and the input file belong to the stored lines: changing the seed, level,
    // options or sticks calls for new expected hashes.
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
    // Enough lines must come out for the comparison below to mean something; two empty outputs
    // would also be equal.
    ASSERT_GT(recorded.lines.size(), 50u);
    int roundLines = 0;
    // rfind with position 0 can match just at the start of the line, so this is a prefix test.
    for (const std::string& l : recorded.lines)
        if (l.rfind("{\"round\"", 0) == 0) ++roundLines;
    EXPECT_EQ(roundLines, 3);
    // Mode, seed, rounds, health bars and stick input are not given again and have to come from
    // the recording. --every and --hash are repeated because they shape the printed output, which
    // is compared as a whole.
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
    // Values such as 101.1f and, further down, -1.0f / 3 have no short decimal form, so the text
    // must carry enough digits to give back the same float.
    std::vector<sf::Touch> frameTouch = {
        {2, {101.1f, 7.7f}, {0.3f, -1e-7f}, sf::TouchPhase::Moved}};
    f.addFrame({1280, 720});
    f.addFrame({1000, 333.3f});
    // The touches go to the frame added last, here frame 1, so this call has to stand before the
    // next addFrame. Frame 2 repeats the screen size but must not inherit the touches.
    f.setLastFrameTouches(frameTouch);
    f.addFrame({1000, 333.3f});
    app::TickInput t0, t1;
    // Each tick sets one stick and leaves the other unset. Unset must come back as unset and not
    // as a stick at zero, which the has_value checks below tell apart.
    t0.sticks[1] = sf::Vec2{0.1f, -1.0f / 3};
    t1.sticks[0] = sf::Vec2{-0.70710677f, 0.70710677f};
    // A touch that begins and ends within one tick gives two entries with the same number. Both
    // must survive, in this order.
    t1.touches = {{0, {5, 6}, {}, sf::TouchPhase::Began},
                  {0, {5, 9}, {0, 3}, sf::TouchPhase::Ended}};
    f.addTick(t0);
    f.addTick(t1);
    app::ReplayFile back;
    std::string error;
    ASSERT_TRUE(app::ReplayFile::Parse(f.text(), "mem", back, error)) << error;
    EXPECT_EQ(back.config.toJson(), f.config.toJson());
    EXPECT_EQ(back.settings.ints, f.settings.ints);
    EXPECT_EQ(back.settings.floats, f.settings.floats);
    ASSERT_EQ(back.frameCount(), 3);
    EXPECT_EQ(back.frame(0).screen, sf::Vec2(1280, 720));
    EXPECT_EQ(back.frame(2).screen, sf::Vec2(1000, 333.3f));  // kept until it changes
    EXPECT_TRUE(back.frame(2).touches.empty());
    ASSERT_EQ(back.frame(1).touches.size(), 1u);
    EXPECT_EQ(back.frame(1).touches[0].position, frameTouch[0].position);
    EXPECT_EQ(back.frame(1).touches[0].delta, frameTouch[0].delta);
    ASSERT_EQ(back.tickCount(), 2);
    EXPECT_EQ(back.tick(0).sticks[1], t0.sticks[1]);
    EXPECT_FALSE(back.tick(0).sticks[0].has_value());
    EXPECT_EQ(back.tick(1).sticks[0], t1.sticks[0]);
    EXPECT_FALSE(back.tick(1).sticks[1].has_value());
    ASSERT_EQ(back.tick(1).touches.size(), 2u);
    EXPECT_EQ(back.tick(1).touches[1].phase, sf::TouchPhase::Ended);
    // Writing the parsed copy again catches differences in anything not compared one by one above.
    EXPECT_EQ(back.text(), f.text());

    // Letting go of the start keeps what held there: the screen size and sticks in force.
    f.addTick(t1);
    // Frames 0 and 1 and ticks 0 and 1 are dropped, but numbering stays absolute: what is left is
    // still frame 2 and tick 2, and both counts stay 3. The size of frame 2 was set by frame 1,
    // which is now gone, so it has to be carried over.
    f.forget(2, 2);
    EXPECT_EQ(f.firstFrame(), 2);
    EXPECT_EQ(f.frame(2).screen, sf::Vec2(1000, 333.3f));
    EXPECT_TRUE(f.frame(2).touches.empty());
    EXPECT_EQ(f.tick(2).sticks[0], t1.sticks[0]);
    EXPECT_EQ(f.tick(2).touches.size(), t1.touches.size());
    EXPECT_EQ(f.frameCount(), 3);
    EXPECT_EQ(f.tickCount(), 3);
}

TEST(Replay, DamagedAndOtherFormatFilesAreRefused) {
    app::ReplayFile f;
    f.config.ticks = 3000;
    f.addFrame({1280, 720});
    f.addFrame({1280, 720});
    app::TickInput still, moved;
    moved.sticks[0] = sf::Vec2{0.5f, 0.5f};
    f.addTick(still);
    f.addTick(moved);
    const std::string good = f.text();
    // Replaces the first occurrence only. If the text to damage is not found, the test fails here,
    // so a change of the file format cannot quietly turn a case into an undamaged file.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // A file the game wrote itself, with a valid checksum, that is longer than its match.
    app::ReplayFile longer = f;
    longer.config.ticks = 1;
    // The end line is the last one, so cutting at its opening brace leaves all the lines before it
    // whole.
    std::string lastLineGone = good.substr(0, good.rfind("{\"end\""));
    // A parser that called itself for each bracket could run out of stack on this line. The
    // newline ends the nested line, and the rest of the original one follows on its own.
    std::string deep = "{\"t\":1,\"sticks\":" + std::string(100000, '[') + "\n";
    // Each case names the reason it expects, so an edit that breaks a specific rule must be
    // refused for that rule and not merely for its checksum. The large numbers test narrowing:
    // 4294967301 is 2^32 + 5 and becomes the valid level 5 in 32 bits, while 18446744073709551615
    // is 2^64 - 1 and becomes -1 as a signed 64-bit number.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"cut before the end line", lastLineGone, "end line is missing"},
        {"cut in the middle of a line", good.substr(0, good.size() - 9), "cut short"},
        {"a stick changed", replace("0.5,0.5", "0.5,0.25"), "checksum"},
        {"the end line's counts changed",
         replace("\"frames\":2,\"ticks\":2", "\"frames\":100000000,\"ticks\":100000000"),
         "checksum"},
        {"counts beyond any match", replace("\"ticks\":2,", "\"ticks\":1000000000000000000,"),
         "longer than any match"},
        {"longer than its own match", longer.text(), "longer than its match"},
        {"a line that is not JSON", replace("{\"t\":1", "{\"t\":1,,"), "not a JSON object"},
        {"a number beyond a double", replace("[0.5,0.5]", "[1e400,0.5]"), "not a JSON object"},
        {"a line nested 100,000 deep", replace("{\"t\":1,\"sticks\"", deep), "not a JSON object"},
        {"an older format", replace("\"format\":2", "\"format\":1"), "older version"},
        {"a newer format", replace("\"format\":2", "\"format\":3"), "newer version"},
        {"a format beyond 64 bits", replace("\"format\":2", "\"format\":9999999999999999999"),
         "newer version of Stickfray (replay format 9999999999999999999)"},
        {"a level that wraps to 5", replace("\"level\":5", "\"level\":4294967301"), "level"},
        {"a tick budget near overflow", replace("\"ticks\":3000", "\"ticks\":1500000000000000000"),
         "\"ticks\""},
        {"a stick far out", replace("[0.5,0.5]", "[1e300,0.5]"), "sticks are not"},
        {"a frame number beyond 64 bits", replace("{\"f\":0,", "{\"f\":18446744073709551615,"),
         "frame number"},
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
    // The index picks the fourth case, the one with the enlarged counts, so the order of the table
    // matters here. The unnamed stream is closed at the end of this statement, which puts the text
    // on disk before the program reads it.
    std::ofstream(bad.path, std::ios::binary) << cases[3].text;
    AppRun r = RunApp({"--headless", "--replay", bad.path});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.lines.empty());
    // Nor does a FIFO in its place block the start.
    TempFile fifo("fifo.replay");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test instead of giving exit code 2.
    ASSERT_EQ(mkfifo(fifo.path.c_str(), 0600), 0);
    EXPECT_EQ(RunApp({"--headless", "--replay", fifo.path}).code, 2);
}

// --record writes like the settings store: a link placed at the name is replaced, not
// followed, and no temporary file is left.
TEST(Replay, RecordReplacesALinkInsteadOfWritingThroughIt) {
    TempFile victim("victim.txt"), tape("linked.replay");
    std::ofstream(victim.path) << "precious";
    // symlink fails when the name already exists, so the name is cleared first.
    std::remove(tape.path.c_str());
    ASSERT_EQ(symlink(victim.path.c_str(), tape.path.c_str()), 0);
    AppRun r = RunApp({"--headless", "--ticks", "20", "--record", tape.path});
    ASSERT_EQ(r.code, 0) << r.error;
    EXPECT_EQ(ReadAll(victim.path), "precious");
    struct stat st {};
    // lstat looks at the name itself. stat would follow a link that was still there and report the
    // victim, which is a regular file too.
    ASSERT_EQ(lstat(tape.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    app::ReplayFile back;
    std::string error;
    EXPECT_TRUE(app::ReplayFile::Load(tape.path, back, error)) << error;
    EXPECT_EQ(back.tickCount(), 20);
    for (const auto& e : std::filesystem::directory_iterator(testing::TempDir()))
        EXPECT_EQ(e.path().filename().string().find("linked.replay.tmp"), std::string::npos);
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
        // The last argument hands out 100, 101, 102 and so on, so whatever draws on it gets the
        // same numbers in each run. The lambda counts in its own copy of next, which is why it is
        // mutable.
        uint64_t next = 100;
        play = std::make_unique<app::WindowPlay>(o, platform, [next]() mutable { return next++; });
        std::string error;
        int code = 0;
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed start is only noted here.
        EXPECT_TRUE(play->begin(error, code)) << error;
    }
};

// What the live match went through: the physics state after every frame, and every round's
// first frame (the recorder keeps only the last ones).
struct LiveLog {
    std::map<int64_t, uint64_t> hashes;
    std::vector<int64_t> starts;
};

// Plays the live match until `rounds` rounds have started and 30 frames more; then presses R
// and checks that what is shown is the last round that ended, frame for frame, and that the
// live match then carries on.
void PlayThenWatchTheLastRound(Screen& s, LiveLog& log, size_t rounds) {
    // The pointer is kept for the whole function because live() gives null while a round is being
    // watched.
    app::Match* live = s.play->live();
    ASSERT_NE(live, nullptr);
    // The size test comes first so that back() is not called on an empty list. At least two rounds
    // are needed, since the round to watch begins at index rounds - 2.
    while (log.starts.size() < rounds ||
           live->world().clock().frameCount < log.starts.back() + 30) {
        s.play->frame();
        log.hashes[live->world().clock().frameCount] = live->engine().physics().stateHash();
        const auto& rs = live->recorder().roundStarts();
        // The recorder drops old round starts, so its newest one is copied as soon as it differs
        // from the last one logged.
        if (!rs.empty() && (log.starts.empty() || rs.back() != log.starts.back()))
            log.starts.push_back(rs.back());
        ASSERT_LT(log.hashes.size(), 40000u) << "no round ended";
    }
    // The ended round runs from its own first frame to the first frame of the next. With rounds =
    // 2 that is from starts[0] to starts[1].
    int64_t from = log.starts[rounds - 2], until = log.starts[rounds - 1];
    live->engine().input().keyEvent(sf::Key::Replay, true);
    s.play->frame();  // the frame that hears R
    live->engine().input().keyEvent(sf::Key::Replay, false);
    int64_t paused = live->world().clock().frameCount;
    // The frame that heard the key belongs to the live match as well, so its hash is logged like
    // the others.
    log.hashes[paused] = live->engine().physics().stateHash();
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
        // at() throws for a frame without a logged hash, so a hole in the log cannot pass as a
        // match.
        EXPECT_EQ(shown.engine().physics().stateHash(), log.hashes.at(f)) << "frame " << f;
        ++watched;
    }
    // Guards against a loop that compared next to nothing. For a round from frame 500 to 900 the
    // range holds 401 frames, and at least 399 must have been shown.
    EXPECT_GE(watched, until - from - 1);
    // The live match waited and carries on.
    EXPECT_EQ(s.play->live(), live);
    EXPECT_EQ(live->world().clock().frameCount, paused);
    s.play->frame();
    EXPECT_EQ(live->world().clock().frameCount, paused + 1);
    // This frame lies in the round now being played, which a later call may watch. After a call
    // with 4 rounds, the call with 5 compares everything from starts[3] on, including this frame.
    log.hashes[paused + 1] = live->engine().physics().stateHash();
}

TEST(WindowReplay, LastRoundIsWatchedExactlyThenTheMatchGoesOn) {
    app::Options o;
    o.mode = app::Mode::Cpu;
    o.seed = 4;
    Screen s(o);
    LiveLog log;
    PlayThenWatchTheLastRound(s, log, 2);
}

TEST(WindowReplay, OnlyTheLastRoundsInputIsKeptAndWatchingStaysExact) {
    app::Options o;
    o.mode = app::Mode::Cpu;
    o.seed = 4;
    Screen s(o);
    LiveLog log;
    PlayThenWatchTheLastRound(s, log, 4);
    // The input of the first rounds is gone; what is kept starts a round or so back.
    const app::ReplayFile& kept = s.play->live()->recorder().file();
    // Four rounds have started and the third was watched. Input up to the start of the second must
    // be gone, and at most 600 frames from before the third may remain.
    EXPECT_GT(kept.firstFrame(), log.starts[1]);
    EXPECT_GE(kept.firstFrame(), log.starts[2] - 600);
    // Forgetting input does not renumber anything: the count still runs from the first frame of
    // the match.
    EXPECT_EQ(kept.frameCount(), s.play->live()->world().clock().frameCount);
    // Watching again still works once the copy that keeps the last round was watched.
    PlayThenWatchTheLastRound(s, log, 5);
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
    // The live match is asked for again after the press, so the checks look at whatever the play
    // holds now.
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
