/*
 * Feeds argument lists to the option parser and checks the parsed values, the match settings built
 * from them, or the error text. Accepted lists go on from the parser to the match configuration,
 * while refused ones must fail with a given piece of message. A last test walks the flag table and
 * holds the parser, the help text and the README to it, so a new flag has to appear in all three.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>

#include "app/MatchConfig.hpp"
#include "app/Options.hpp"

namespace game::test {
namespace {

using Args = std::vector<std::string>;

TEST(Options, MatchModesLevelsAndWeapons) {
    std::string error;
    auto o = app::ParseOptions({"--headless", "--mode", "demo", "--level", "9", "--weapons", "0,1",
                                "--hash", "--rounds", "2"},
                               error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, app::Mode::Demo);
    EXPECT_EQ(o->level, 9);
    ASSERT_TRUE(o->weapons);
    EXPECT_EQ((*o->weapons)[0], 0);
    EXPECT_EQ((*o->weapons)[1], 1);
    app::MatchConfig c = app::ConfigFromOptions(*o);
    EXPECT_EQ(c.rounds, 2);
    // Both rounds count towards the limit: 2 rounds of 30000 ticks give 60000.
    EXPECT_EQ(c.ticks, 60000);  // a round's time limit each
    // The window has no run length: a recording lasts as long as the play.
    auto w = app::ParseOptions({"--mode", "cpu", "--record", "x.replay"}, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(app::ConfigFromOptions(*w).ticks, -1);
}

TEST(Options, RefusedCombinationsSayWhy) {
    struct Case {
        Args args;
        const char* message;
    } cases[] = {
        {{"--mode", "solo"}, "--mode takes duel, cpu, demo, survival or survival2"},
        {{"--mode", "survival", "--arena", "3"},
         "survival is played on a survival arena (-1 or -2)"},
        {{"--arena", "-1"}, "arena -1 is a survival arena"},
        {{"--mode", "cpu", "--level", "10"}, "--level takes a whole number from 1 to 9"},
        {{"--level", "3"}, "--level needs --mode cpu or --mode demo"},
        {{"--mode", "duel", "--level", "3"}, "--level needs --mode cpu"},
        {{"--weapons", "1"}, "--weapons takes two weapon numbers as B,R"},
        {{"--weapons", "1,-2"}, "--weapons takes two weapon numbers as B,R"},
        {{"--replay", "a.replay", "--seed", "3"}, "--seed cannot be used with --replay"},
        {{"--headless", "--replay", "a.replay", "--rounds", "3"}, "--rounds cannot be used"},
        {{"--hash"}, "--hash needs --headless"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::ParseOptions(c.args, error)) << c.message;
        // The message is searched for as a piece of the error, so a case may give just the telling
        // part. The duel case expects "--level needs --mode cpu", which is also the start of the
        // longer text in the case before it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The word `flag` stands in `text` on its own (not as the start of a longer flag).
bool Names(const std::string& text, const std::string& flag) {
    // isalnum is undefined for negative values, and the bytes of a non-ASCII character are
    // negative where char is signed, hence the cast.
    auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    // A rejected hit moves the search on by one character, so a later standalone use is still
    // found. "--round" inside "--rounds" fails on the "s" after it, and "-h" inside "--help" fails
    // on the dash before it.
    for (size_t at = text.find(flag); at != std::string::npos; at = text.find(flag, at + 1))
        if ((at == 0 || !part(text[at - 1])) &&
            (at + flag.size() == text.size() || !part(text[at + flag.size()])))
            return true;
    return false;
}

// The flag table is what the parser takes: each flag in it is parsed and documented in --help
// and the README, and a flag not in it is refused.
TEST(Options, EveryFlagIsParsedAndDocumented) {
    std::ifstream in(std::string(SF_ASSET_DIR) + "/../README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    // A README that cannot be opened reads as an empty string, so the test stops here instead of
    // reporting each flag as undocumented.
    ASSERT_FALSE(readme.empty());
    const std::string help = app::UsageText();
    for (const app::OptionFlag& f : app::OptionFlags())
        for (const std::string name : {f.name, f.alias}) {
            if (name.empty()) continue;
            std::string error;
            // The result is ignored because the value 1 does not suit each flag: --mode, for one,
            // refuses it. Just the two error texts below count as a failure.
            app::ParseOptions({"--headless", name, "1"}, error);
            EXPECT_EQ(error.find("not parsed"), std::string::npos) << error;
            EXPECT_EQ(error.find("unknown option '" + name), std::string::npos) << error;
            EXPECT_TRUE(Names(help, name)) << name << " is not in --help";
            EXPECT_TRUE(Names(readme, name)) << name << " is not in the README";
        }
    std::string error;
    // "--tick" is one letter short of "--ticks", so this also shows that a shortened flag is not
    // accepted.
    EXPECT_FALSE(app::ParseOptions({"--headless", "--tick", "5"}, error));
    EXPECT_EQ(error, "unknown option '--tick' (see --help)");
}

}  // namespace
}  // namespace game::test
