/*
 * Plays whole matches with computer fighters and checks what comes out: who wins, which weapons
 * are drawn and which choices are refused. The level test drives a match in-process through
 * LevelMatch, whose tick callback feeds the round counter that play() waits on. The other tests
 * run the application through RunApp with command-line flags and judge it by its exit code and the
 * JSON lines it prints, where the last line holds the summary.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppRun.hpp"
#include "GameFixture.hpp"
#include "app/Match.hpp"
#include "app/RoundWatch.hpp"
#include "fighter/PlayerDirection.hpp"
#include "match/GameInterface.hpp"
#include "opponent/AiDirection.hpp"

namespace game::test {
namespace {

// Plays computer-vs-computer rounds with a level of its own on each side (the brains take
// the game state's level when they start; each side's is set right after, before the first
// decision).
struct LevelMatch {
    std::unique_ptr<app::Match> match;
    app::RoundWatch rounds;
    int levels[2] = {5, 5};  // blue, red
    // Starts at -1, which no load count equals, so the first pass through play() already counts as
    // a new scene and hands out the levels.
    int64_t seenLoads = -1;
    bool pending = false;

    LevelMatch(uint64_t seed, int arena) {
        app::RegisterGameTypes();
        sf::SetLogQuiet(true);
        app::MatchConfig c;
        c.seed = seed;
        c.mode = app::Mode::Demo;
        c.arena = arena;
        c.weapons = std::array<int, 2>{1, 1};
        app::Match::Platform p;
        p.assetDir = SF_ASSET_DIR;
        std::string error;
        int code = 0;
        match = app::Match::Start(c, std::move(p), error, code);
        EXPECT_TRUE(match) << error;
        match->setRecording(false);
        // The callback holds this object's address, so a LevelMatch must stay where it was built
        // and not be copied or moved while its match runs.
        match->onTickEnd = [this] { rounds.tick(match->world()); };
    }
    // Plays until `n` more rounds have ended; false when one lasts too long.
    bool play(int n) {
        int target = rounds.rounds() + n;
        sf::World& w = match->world();
        int64_t start = w.clock().tickCount;
        while (rounds.rounds() < target) {
            if (w.sceneLoads() != seenLoads) {
                seenLoads = w.sceneLoads();
                pending = true;
                start = w.clock().tickCount;
            }
            match->frame();
            // The request stays open over as many frames as it takes until a brain has its
            // Playdir, since the levels are picked by the side stored there.
            if (pending)
                for (AiDirection* b : w.findAll<AiDirection>(false))
                    if (PlayerDirection* pd = b->Playdir.get()) {
                        b->Level = levels[pd->PlayerOneOrTwo ? 1 : 0];
                        pending = false;
                    }
            // The tick count restarts at each scene load, so the limit of 15000 applies to the
            // time since the last load and not to all `n` rounds together.
            if (w.clock().tickCount - start > 15000) return false;
        }
        return true;
    }
};

TEST(ComputerMatch, LevelNineBeatsLevelOneInMostOfFiftyRounds) {
    // Both sides in turn, so that neither the start position nor the colour decides.
    int nineWins = 0;
    for (int side = 0; side < 2; ++side) {
        LevelMatch m(21 + side, 1);
        m.levels[side] = 9;
        m.levels[1 - side] = 1;
        ASSERT_TRUE(m.play(25));
        nineWins += side == 0 ? m.rounds.blueWins() : m.rounds.redWins();
    }
    // An even split of 25 to 25 fails; level 9 needs at least 26 wins over the two runs.
    EXPECT_GT(nineWins, 25) << "level 9 won " << nineWins << " of 50";
}

TEST(ComputerMatch, SwordBrainWinsAgainstAFighterStandingStill) {
    AppRun r = RunApp({"--headless", "--mode", "cpu", "--level", "5", "--weapons", "1,1",
                       "--rounds", "10", "--seed", "5"});
    ASSERT_EQ(r.code, 0) << r.error;
    auto summary = nlohmann::json::parse(r.lines.back())["summary"];
    EXPECT_FALSE(summary.contains("timeout"));
    EXPECT_GE(summary["victories"][1].get<int>(), 3) << r.text;
}

TEST(ComputerMatch, RandomWeaponsComeOnlyFromBuiltOnes) {
    AppRun r = RunApp(
        {"--headless", "--mode", "demo", "--weapons", "0,0", "--rounds", "4", "--seed", "9"});
    ASSERT_EQ(r.code, 0) << r.error;
    // Four rounds give four lines, and the summary is the fifth; the loop below stops one short to
    // leave it out.
    ASSERT_EQ(r.lines.size(), 5u);
    Game g;
    g.duel();
    GameInterface gi(g.world());
    const std::vector<int> built = gi.builtWeapons();
    for (size_t i = 0; i + 1 < r.lines.size(); ++i) {
        auto line = nlohmann::json::parse(r.lines[i]);
        for (int w : line["weapons"])
            EXPECT_NE(std::find(built.begin(), built.end(), w), built.end()) << r.lines[i];
    }
}

TEST(ComputerMatch, AWeaponOrArenaThatIsNotBuiltOrNotInTheCatalogueIsRefused) {
    struct Case {
        const char *flag, *value;
    };
    for (Case c : {Case{"--weapons", "21,1"}, Case{"--weapons", "1,32"}, Case{"--weapons", "1,40"},
                   Case{"--arena", "22"}, Case{"--arena", "99"}}) {
        AppRun r = RunApp({"--headless", "--mode", "cpu", c.flag, c.value, "--rounds", "1"});
        // Refusal means exit code 2 with nothing printed as a result line, so no round may have
        // been reported before the check.
        EXPECT_EQ(r.code, 2) << c.value;
        EXPECT_TRUE(r.lines.empty()) << c.value;
    }
}

}  // namespace
}  // namespace game::test
