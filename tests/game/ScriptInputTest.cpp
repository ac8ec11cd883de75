// Input scripts from outside: every damaged line is refused with its number and the run ends
// with exit code 2; nothing in a script can crash, block or overflow the run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "AppRun.hpp"
#include "TempFolder.hpp"
#include "app/ScriptInput.hpp"

namespace game::test {
namespace {

// Every case is parsed on its own, so one damaged line cannot hide behind another. The message is
// a fragment that must occur somewhere in the error, not the whole text.
TEST(ScriptInput, DamagedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* what;
        std::string line;
        const char* message;
    } cases[] = {
        {"not JSON", R"({"tick":1,"left":[0,0])", "not a JSON object"},
        {"a number beyond a double", R"({"tick":1,"left":[1e400,0]})", "not a JSON object"},
        {"nested 100,000 deep", R"({"tick":1,"left":)" + std::string(100000, '['), "nested deeper"},
        {"a stick far out", R"({"tick":1,"left":[1e300,0]})", "-1..1"},
        {"a tick past any run", R"({"tick":18446744073709551615,"left":null})", "\"tick\""},
        {"a negative touch id", R"({"tick":1,"touch":{"id":-1,"phase":"began","x":1,"y":1}})",
         "touch id"},
        {"a touch far off the screen",
         R"({"tick":1,"touch":{"id":1,"phase":"began","x":1e30,"y":1}})", "million pixels"},
        {"two things in a line", R"({"tick":1,"left":null,"right":null})", "exactly one"},
        {"keyed by tick and frame", R"({"tick":1,"frame":1,"left":null})", "one of them"},
        {"keyed by neither", R"({"left":null})", "one of them"},
        {"a negative frame", R"({"frame":-1,"left":null})", "\"frame\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::ScriptInput s;
        std::string error;
        // The leading comment line still counts, so the damaged line is number 2. Giving rfind
        // position 0 lets it match only at the very start of the error.
        EXPECT_FALSE(s.parse("# a comment\n" + c.line + "\n", "taps.jsonl", error));
        EXPECT_EQ(error.rfind("taps.jsonl:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScriptInput, TheLargestTouchIdStaysApartFromTheDevicesFingers) {
    app::ScriptInput s;
    std::string error;
    // 2147483647 is the largest signed 32-bit value; adding 1000 gives 2147484647, which no longer
    // fits in 32 bits.
    ASSERT_TRUE(s.parse(R"({"tick":0,"touch":{"id":2147483647,"phase":"began","x":10,"y":20}}
{"tick":1,"touch":{"id":2147483647,"phase":"ended","x":10,"y":20}}
)",
                        "taps", error))
        << error;
    sf::Input input;
    input.setScreenSize({100, 100});
    s.apply(0, input);  // 1000 + id, in 64 bits: no overflow (the sanitizer build checks)
    EXPECT_EQ(input.touchCount(), 1);
    s.apply(1, input);
    // The count falls back to 0 only if the end is mapped to the same id as the beginning.
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(ScriptInput, AFileThatIsNotARegularFileEndsTheRunWithCodeTwo) {
    sf::test::TempFolder dir("script");
    std::string fifo = dir.file("script.fifo");
    // Opening a fifo for reading normally waits until something opens it for writing. Nothing does
    // so here, so a plain open would hang the test instead of returning a code.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    AppRun r = RunApp({"--headless", "--ticks", "5", "--input", fifo});
    EXPECT_EQ(r.code, 2);
    std::string bad = dir.file("script.jsonl");
    // The temporary stream closes at the end of this statement, so the whole line is in the file
    // before the run reads it.
    std::ofstream(bad) << R"({"tick":1,"left":[1e400,0]})"
                       << "\n";
    EXPECT_EQ(RunApp({"--headless", "--ticks", "5", "--input", bad}).code, 2);
}

}  // namespace
}  // namespace game::test
