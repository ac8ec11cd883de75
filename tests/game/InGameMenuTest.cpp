/*
 * Drives a loaded duel through its pause button, continue button, home button and keys, and checks
 * what the player would notice: the clock, the sound, the screens and the stored settings. Match
 * sets the options before it loads the scene, and the tests then act through taps or key events
 * and let frames run before they look. Pausing works on two shared things, the clock's time scale
 * and the players' mute flags, so several tests check that both come back. The last test leaves
 * the menu out and measures the music fade on a bare sandbox.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.hpp"
#include "audio/Sound.hpp"
#include "combat/Barre.hpp"
#include "engine/platform/Settings.hpp"
#include "match/InGameManag.hpp"
#include "match/SurvivalManage.hpp"

namespace game::test {
namespace {

// A match as the menu leaves it.
struct Match : MenuGame {
    // The options are written before the duel is loaded, so the scene starts with them; the five
    // frames then let it settle before a test acts.
    explicit Match(bool music = true, bool effects = true, const std::string& dataDir = "")
        : MenuGame(1, dataDir) {
        state()->VolumeMusic = music;
        state()->VolumeSoundEffect = effects;
        world().loadNow("duel");
        frames(5);
    }
    inGameManag& pauseMenu() { return Only<inGameManag>(); }
    // A frame runs between down and up, so the game sees the key held and then released as two
    // separate changes.
    void press(sf::Key k) {
        input().keyEvent(k, true);
        frames(1);
        input().keyEvent(k, false);
        frames(1);
    }
};

// Mute and volume are kept apart: pausing mutes, while the effects option sets the volume to 0.
// Continuing may clear the mute but must leave that volume alone.
TEST(InGameMenu, PauseMutesEveryPlayerAndContinueRestoresThem) {
    Match m(true, false);
    std::vector<sf::SoundPlayer*> players = m.world().findAll<sf::SoundPlayer>(true);
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_GE(players.size(), 4u);
    sf::SoundPlayer* effects = m.get<sf::SoundPlayer>("SoundEffect");
    EXPECT_EQ(effects->volume, 0) << "effects off silences the effect players";
    int64_t ticks = m.world().clock().tickCount;
    m.tap("PImCol");
    EXPECT_EQ(m.world().clock().timeScale, 0);
    for (sf::SoundPlayer* p : players)
        EXPECT_TRUE(p->mute) << p->gameObject().path();
    EXPECT_FALSE(m.shown("PImCol"));
    EXPECT_TRUE(m.shown("Pause Ecran"));
    EXPECT_TRUE(m.shown("Cont"));
    m.frames(30);
    // The count was taken before the tap, so one tick may still run before the pause takes hold;
    // thirty further frames must add nothing.
    EXPECT_LE(m.world().clock().tickCount, ticks + 1) << "the game stops";
    m.tap("Cont");
    EXPECT_EQ(m.world().clock().timeScale, 1);
    for (sf::SoundPlayer* p : players)
        EXPECT_FALSE(p->mute) << p->gameObject().path();
    EXPECT_EQ(effects->volume, 0) << "still silenced by the effects option";
    EXPECT_TRUE(m.shown("PImCol"));
    EXPECT_FALSE(m.shown("Pause Ecran"));
    m.frames(30);
    EXPECT_GT(m.world().clock().tickCount, ticks + 20);
}

TEST(InGameMenu, TheSticksIgnoreTheTapsOnThePauseScreen) {
    Match m;
    sf::GameObject* stick = m.find("Left Joystick");
    // The stick's resting place; a touch that reached the stick would shift it, which is what the
    // last line rules out.
    sf::Vec2 at = Part<sf::ScreenImage>(stick).anchoredPosition;
    // Left of the middle line, where a touch would take the left stick.
    m.tapAt(m.centreOf("PImCol") - sf::Vec2{20, 0});
    ASSERT_TRUE(m.pauseMenu().paused());
    m.tapAt(m.centreOf("Cont") - sf::Vec2{60, 0});
    ASSERT_FALSE(m.pauseMenu().paused());
    m.frames(5);
    EXPECT_EQ(Part<sf::ScreenImage>(stick).anchoredPosition, at);
}

TEST(InGameMenu, EscapeTogglesThePauseAndLosingTheFocusPausesAndSaves) {
    TempDir d("focus");
    Match m(true, true, d.path.string());
    m.press(sf::Key::Pause);
    EXPECT_TRUE(m.pauseMenu().paused());
    m.press(sf::Key::Pause);
    EXPECT_FALSE(m.pauseMenu().paused());
    // Removing the file first means that finding it again after the focus loss proves a fresh
    // write.
    std::filesystem::remove(d.settings());
    m.input().suspend();
    m.frames(1);
    EXPECT_TRUE(m.pauseMenu().paused());
    EXPECT_TRUE(std::filesystem::exists(d.settings()))
        << "the store is written when the app leaves";
    // Losing the focus sets the pause and does not toggle it as the key does, or a second loss
    // would restart the match unseen.
    m.input().suspend();
    m.frames(1);
    EXPECT_TRUE(m.pauseMenu().paused()) << "a second focus loss keeps the pause";
}

TEST(InGameMenu, HomeStoresABetterSurvivalScoreAndRestoresTheClock) {
    struct Case {
        // The higher value wins: 12 against 10 stores 12, 12 against 15 keeps 15, and 3 against an
        // empty record of 0 stores 3.
        float score, best, stored;
    } cases[] = {{12, 10, 12}, {12, 15, 15}, {3, 0, 3}};
    for (const Case& c : cases) {
        Match m;
        m.state()->Survival = true;
        m.engine->settings().setFloat(keys::kHighScore, c.best);
        // The survival run's score keeper: the first bar of the scene's survival set-up.
        auto* run = m.get<SurvivalManage>("Survival Test");
        ASSERT_NE(run, nullptr);
        ASSERT_NE(run->barre1.get(), nullptr);
        run->barre1->TimeRecord = c.score;
        // Home is reached through the pause screen, so the clock stands at 0 when it is tapped;
        // the menu would stay frozen if the scale were not put back to 1.
        m.tap("PImCol");
        m.tap("HomeR");
        m.frames(2);
        // The fallback of -1 matches none of the expected scores, so a missing key cannot pass for
        // a stored one.
        EXPECT_EQ(m.engine->settings().getFloat(keys::kHighScore, -1), c.stored)
            << c.score << " vs " << c.best;
        EXPECT_EQ(m.world().clock().timeScale, 1);
        EXPECT_EQ(m.world().activeSceneName(), "Menu");
        EXPECT_FALSE(Part<sf::SoundPlayer>(&m.state()->gameObject()).mute);
    }
}

TEST(InGameMenu, TheMusicStartsWithItsIntro) {
    for (bool music : {true, false}) {
        Match m(music);
        // A reference, so the second search below also sees the clips played during the wait.
        auto& played = m.audio().played;
        bool intro = std::any_of(played.begin(), played.end(),
                                 [](const auto& p) { return p.clip == "music_match_intro"; });
        EXPECT_EQ(intro, music);
        sf::SoundPlayer* loop = m.get<sf::SoundPlayer>("Musique");
        // The loop is due 0.08 s before the intro ends. An intro of 10 s, for example, gives 9.92
        // x 60 = 595 whole frames, and three more as a margin.
        float wait = m.engine->audio().clipLength(m.pauseMenu().Intro.id) - 0.08f;
        EXPECT_EQ(loop->isPlaying(), music);
        m.frames(static_cast<int>(wait * 60) + 3);
        bool looping = std::any_of(played.begin(), played.end(),
                                   [](const auto& p) { return p.clip == "music_match" && p.loop; });
        EXPECT_EQ(looping, music);
    }
}

TEST(InGameMenu, TheQuitHintGoesWhenItsButtonDoes) {
    Match m;
    EXPECT_TRUE(m.shown("Indice Pause"));
    m.tap("PImCol");
    EXPECT_FALSE(m.shown("Indice Pause"));
    m.tap("Cont");
    // Continuing brings the pause button back but not its hint.
    EXPECT_FALSE(m.shown("Indice Pause"));
}

TEST(MusicFade, RisesOverAboutOneAndThreeQuarterSeconds) {
    struct Case {
        int fps;
        int frames;
    } cases[] = {{60, 105}, {30, 53}};
    for (const Case& c : cases) {
        Sandbox s;
        sf::GameObject* o = s.object("Music");
        auto* player = s.world().addComponent<sf::SoundPlayer>(o);
        // Starts well above the 0.28 the fade ends at, so the very first frame has to bring the
        // volume down to pass the upper bound.
        player->volume = 1;
        auto* fade = s.world().addBehaviour<Sound>(o);
        fade->source = player;
        fade->Music = true;
        int changes = 0;
        float last = player->volume;
        for (int i = 0; i < 300; ++i) {
            s.world().runFrame(sf::Clock::kUnitsPerSecond / c.fps);
            if (player->volume != last) ++changes;
            EXPECT_LE(player->volume, 0.2801f);
            last = player->volume;
        }
        // Each frame that alters the volume counts once, so the total is the length of the fade;
        // the remaining frames of the 300 must leave it still.
        EXPECT_NEAR(changes, c.frames, 1) << c.fps << " fps";
        EXPECT_NEAR(player->volume, 0.28f, 0.004f);
    }
    Sandbox s;
    sf::GameObject* o = s.object("Music");
    auto* player = s.world().addComponent<sf::SoundPlayer>(o);
    player->volume = 0.9f;
    auto* fade = s.world().addBehaviour<Sound>(o);
    fade->source = player;
    s.frames(120);
    EXPECT_EQ(player->volume, 0.9f) << "a Sound without Music never touches its player";
}

}  // namespace
}  // namespace game::test
