/*
 * Drives a SoundPlayer in a small test world and checks what reaches a null audio device, which
 * records each start and can tell whether a voice still plays and how loud. Voices are numbered
 * from 1 in the order they start, so the numbers in the checks follow from the order of play
 * calls. Time passes only through runFrames, at 60 frames per second. Most waits stop a frame
 * short of a deadline or run a frame past it, so that rounding cannot decide a result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioFixture.hpp"
#include "engine/core/Log.hpp"

namespace sf::test {
namespace {

// Members are built in order, so w must stay first: the clips, the object and the player are all
// made through it. The two pointers must not be used after w.world is reset.
struct AudioPlayerTest : ::testing::Test {
    AudioTestWorld w;
    ClipRef song = w.clip("song", 2.0f);
    ClipRef blip = w.clip("blip", 0.5f);
    GameObject* obj = w->createObject("Speaker");
    SoundPlayer* player = w->addComponent<SoundPlayer>(obj);

    NullAudioDevice& device() { return *w.device; }
    // Needs at least one start, since back() on an empty list is undefined.
    const NullAudioDevice::Played& last() { return device().played.back(); }
};

TEST_F(AudioPlayerTest, PlaysItsClipForTheClipLength) {
    player->clip = blip;
    player->volume = 0.7f;
    player->play();
    ASSERT_EQ(device().played.size(), 1u);
    EXPECT_EQ(last().clip, "blip");
    EXPECT_FLOAT_EQ(last().volume, 0.7f);
    EXPECT_FALSE(last().loop);
    EXPECT_TRUE(player->isPlaying());
    w.runFrames(29);  // 0.483 s
    EXPECT_TRUE(player->isPlaying());
    // 31 frames are 0.517 s, past the 0.5 s clip. Frame 30 would fall right on its end.
    w.runFrames(2);
    EXPECT_FALSE(player->isPlaying());

    // Looping never ends by itself; stop ends it.
    player->clip = song;
    player->loop = true;
    player->play();
    EXPECT_TRUE(last().loop);
    // Ten seconds, five times the length of the song.
    w.runFrames(600);
    EXPECT_TRUE(player->isPlaying());
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    // The looping start was the second one on the device, hence voice 2.
    EXPECT_FALSE(device().playing(2));
}

TEST_F(AudioPlayerTest, PlayRestartsOnlyTheMainVoice) {
    player->clip = song;
    player->play();
    player->playOneShot(blip);
    player->play();
    ASSERT_EQ(device().played.size(), 3u);
    EXPECT_FALSE(device().playing(1));  // the first start was replaced
    EXPECT_TRUE(device().playing(2));   // the one-shot plays on
    EXPECT_TRUE(device().playing(3));
    player->stop();
    EXPECT_TRUE(device().playing(2));
    EXPECT_FALSE(player->isPlaying());  // one-shots are not the main voice
}

TEST_F(AudioPlayerTest, VolumeAndMuteReachLiveVoices) {
    player->clip = song;
    player->volume = 0.8f;
    player->play();
    player->playOneShot(blip, 0.5f);
    // A one-shot plays at the player's volume times its own scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(last().volume, 0.4f);
    EXPECT_FALSE(last().loop);

    // Live voices follow the new volume but keep their own scale: voice 1 goes to 0.6 and voice 2
    // to 0.6 * 0.5 = 0.3.
    player->setVolume(0.6f);
    EXPECT_FLOAT_EQ(device().volume(1), 0.6f);
    EXPECT_FLOAT_EQ(device().volume(2), 0.3f);
    player->setMute(true);
    EXPECT_FLOAT_EQ(device().volume(1), 0.0f);
    EXPECT_FLOAT_EQ(device().volume(2), 0.0f);
    EXPECT_TRUE(player->isPlaying());  // muted, still playing
    // Started while muted, this voice is silent but keeps its scale of 2, so unmuting brings it to
    // 0.6 * 2 = 1.2. The result is not clamped to 1.
    player->playOneShot(blip, 2.0f);
    EXPECT_FLOAT_EQ(last().volume, 0.0f);
    player->setMute(false);
    EXPECT_FLOAT_EQ(device().volume(1), 0.6f);
    EXPECT_FLOAT_EQ(device().volume(2), 0.3f);
    EXPECT_FLOAT_EQ(device().volume(3), 1.2f);
}

TEST_F(AudioPlayerTest, DelayedPlayCountsUnscaledTime) {
    w->clock().timeScale = 0;  // a paused game still starts delayed sounds
    player->clip = blip;
    player->playDelayed(0.5f);
    // A pending start already counts as playing, although the device has received nothing yet.
    EXPECT_TRUE(player->isPlaying());
    w.runFrames(29);
    EXPECT_TRUE(device().played.empty());
    EXPECT_TRUE(player->isPlaying());
    // 29 frames are 0.483 s and 31 are 0.517 s, on either side of the 0.5 s delay.
    w.runFrames(2);
    ASSERT_EQ(device().played.size(), 1u);
    EXPECT_TRUE(player->isPlaying());
    // Long enough for the 0.5 s blip to end. The delay must not fire a second time.
    w.runFrames(31);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(device().played.size(), 1u);

    // stop cancels a pending start.
    player->playDelayed(0.1f);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    // 20 frames are 0.333 s, well past the cancelled delay of 0.1 s.
    w.runFrames(20);
    EXPECT_EQ(device().played.size(), 1u);
}

TEST_F(AudioPlayerTest, DeactivatingOrDestroyingStopsEveryVoice) {
    player->clip = song;
    player->loop = true;
    player->play();
    player->playOneShot(blip);
    // Unlike stop, which leaves one-shots running, deactivation ends them as well.
    obj->setActive(false);
    EXPECT_FALSE(device().playing(1));
    EXPECT_FALSE(device().playing(2));
    EXPECT_FALSE(player->isPlaying());

    // Nothing starts while inactive, and a pending start dies with the activity.
    std::vector<std::string> log;
    SetLogCapture(&log);
    // The refused call leaves one log message and no new start.
    player->play();
    SetLogCapture(nullptr);
    EXPECT_EQ(device().played.size(), 2u);
    EXPECT_EQ(log.size(), 1u);
    obj->setActive(true);
    player->playDelayed(0.1f);
    // No frame runs between the two switches, so the pending start has to be dropped by the
    // deactivation itself, not by a later update.
    obj->setActive(false);
    obj->setActive(true);
    w.runFrames(20);
    EXPECT_EQ(device().played.size(), 2u);

    // A parent going away takes its children's voices with it.
    GameObject* parent = w->createObject("Crowd");
    obj->setParent(parent);
    player->play();
    // The song is the third start. Its voice must stop inside destroy, before another frame runs.
    w->destroy(parent);
    EXPECT_FALSE(device().playing(3));
    w.runFrames(1);
}

TEST_F(AudioPlayerTest, OnlyPlayersOnActiveObjectsAreUpdated) {
    // The fixture's own player is counted already. A player added to an inactive object joins only
    // when that object is activated.
    EXPECT_EQ(w.audio.playerCount(), 1u);
    GameObject* off = w->createObject("Off");
    off->setActive(false);
    auto* idle = w->addComponent<SoundPlayer>(off);
    EXPECT_EQ(w.audio.playerCount(), 1u);
    off->setActive(true);
    EXPECT_EQ(w.audio.playerCount(), 2u);
    // A delayed start counts down only while its object is active, and survives the
    // player leaving and coming back in the same frame.
    idle->clip = blip;
    idle->playDelayed(0.05f);
    // The other player leaves and rejoins the updated set while idle is waiting. Neither the count
    // nor the countdown of idle may suffer from it.
    obj->setActive(false);
    obj->setActive(true);
    EXPECT_EQ(w.audio.playerCount(), 2u);
    // The delay of 0.05 s is three frames; the fourth is margin.
    w.runFrames(4);
    EXPECT_EQ(device().played.size(), 1u);
    w->destroy(off);
    EXPECT_EQ(w.audio.playerCount(), 1u);
    // Checked right after destroy and again after a frame, so that one removal is not counted
    // twice.
    w.runFrames(1);
    EXPECT_EQ(w.audio.playerCount(), 1u);
    // The audio service lives outside the world and outlasts it, so it may not keep players of a
    // world that is gone.
    w.world.reset();
    EXPECT_EQ(w.audio.playerCount(), 0u);
}

TEST_F(AudioPlayerTest, PlayOnStartPlaysOnFirstActivationOnly) {
    GameObject* o = w->createObject("Ambience");
    o->setActive(false);
    auto* p = w->addComponent<SoundPlayer>(o);
    p->clip = song;
    p->loop = true;
    p->playOnStart = true;
    EXPECT_TRUE(device().played.empty());
    o->setActive(true);
    ASSERT_EQ(device().played.size(), 1u);
    EXPECT_TRUE(last().loop);
    // playOnStart is used up by the first activation. Switching off and on again stops the loop
    // and does not bring it back.
    o->setActive(false);
    o->setActive(true);
    w.runFrames(2);
    EXPECT_EQ(device().played.size(), 1u);

    // Set up after the object went live: it starts at its first update.
    player->clip = blip;
    player->playOnStart = true;
    w.runFrames(1);
    EXPECT_EQ(device().played.size(), 2u);
    EXPECT_EQ(last().clip, "blip");
}

TEST_F(AudioPlayerTest, UnknownClipsAreLoggedNotPlayed) {
    std::vector<std::string> log;
    SetLogCapture(&log);
    player->clip = ClipRef{99};
    player->play();
    player->playOneShot(ClipRef{77});
    player->playOneShot(ClipRef{});  // no clip: nothing to say
    SetLogCapture(nullptr);
    EXPECT_TRUE(device().played.empty());
    EXPECT_FALSE(player->isPlaying());
    // One message for each of the two unknown clips, none for the empty reference.
    EXPECT_EQ(log.size(), 2u);
}

TEST(AudioPlayer, WorldTeardownStopsVoicesAndNoAudioIsHarmless) {
    AudioTestWorld w;
    ClipRef loop = w.clip("hum", 1.0f);
    auto* p = w->addComponent<SoundPlayer>(w->createObject("Hum"));
    p->clip = loop;
    p->loop = true;
    p->play();
    ASSERT_TRUE(w.device->playing(1));
    // The device is still alive here, so the looping voice must be stopped by the teardown of the
    // world.
    w.world.reset();
    EXPECT_FALSE(w.device->playing(1));

    // Without an audio service every call is a quiet no-op.
    World silent(Services{}, 1);
    auto* q = silent.addComponent<SoundPlayer>(silent.createObject("Mute"));
    q->clip = loop;
    q->playOnStart = true;
    q->play();
    q->playDelayed(1);
    q->playOneShot(loop);
    q->setVolume(0.5f);
    // update and UpdateAudio are called directly because they must cope with the missing service
    // too. playOnStart is set, so update has a start it could attempt.
    q->update(1);
    EXPECT_FALSE(q->isPlaying());
    UpdateAudio(silent, 1);
}

}  // namespace
}  // namespace sf::test
