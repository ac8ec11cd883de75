/*
 * Checks the clip library's bookkeeping over the null device, then the SDL device on a driver
 * without sound. A definition added to Audio gets a clip id, deviceClip turns that into the
 * device's own handle, and play on the handle returns a voice id, with 0 meaning that nothing
 * started. Bad calls are expected to leave a message and carry on, so several tests capture the
 * log and count its lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/audio/SdlAudioDevice.hpp"
#include "engine/core/Log.hpp"

namespace sf::test {
namespace {

TEST(AudioLibrary, NamesIdsAndLengths) {
    auto owned = std::make_unique<NullAudioDevice>();
    NullAudioDevice& dev = *owned;
    Audio audio(std::move(owned));
    // A quarter of a second's worth of samples, hence the 0.25 expected below.
    uint32_t raw = audio.addRaw("raw", std::vector<int16_t>(kSampleRate / 4, 100));
    SynthClip beep{"beep", {SynthLayer{}}, 1};
    uint32_t clip = audio.addClip(beep);
    MusicClip loop{"loop", 120, {MusicTrack{SynthLayer{}, {"C4", "E4"}, 0.5f}}, 0.8f};
    uint32_t music = audio.addMusic(loop);
    // The three kinds of clip share one run of ids, counted from 1 in the order added; 0 is left
    // to mean no clip.
    EXPECT_EQ(raw, 1u);
    EXPECT_EQ(clip, 2u);
    EXPECT_EQ(music, 3u);
    EXPECT_EQ(audio.clipId("beep"), clip);
    EXPECT_EQ(audio.clipId("nope"), 0u);
    EXPECT_EQ(audio.clipName(music), "loop");
    EXPECT_EQ(audio.clipName(42), "");
    EXPECT_FLOAT_EQ(audio.clipLength(raw), 0.25f);
    EXPECT_FLOAT_EQ(audio.clipLength(clip),
                    static_cast<float>(Synthesize(beep).size()) / kSampleRate);
    EXPECT_FLOAT_EQ(audio.clipLength(music), 0.5f);
    EXPECT_FLOAT_EQ(audio.clipLength(0), 0.0f);

    // Voices on the device last as long as the uploaded samples.
    int v = dev.play(audio.deviceClip(raw), 1, false);
    ASSERT_NE(v, 0);
    EXPECT_EQ(dev.played.back().clip, "raw");
    // 0.2 seconds is short of the clip's 0.25; the further 0.1 makes 0.3 and ends the voice.
    dev.update(0.2f);
    EXPECT_TRUE(dev.playing(v));
    dev.update(0.1f);
    EXPECT_FALSE(dev.playing(v));

    // A second definition under a known name keeps the first, with a message.
    std::vector<std::string> log;
    // The log keeps a pointer to this local vector, so capture must be switched off before the
    // vector goes.
    SetLogCapture(&log);
    EXPECT_EQ(audio.addRaw("beep", {1, 2, 3}), clip);
    EXPECT_EQ(audio.addRaw("", {1, 2, 3}), 0u);
    EXPECT_EQ(dev.play(0, 1, false), 0);
    EXPECT_EQ(dev.play(99, 1, false), 0);
    SetLogCapture(nullptr);
    // The repeated name, the empty name and the two plays of unknown handles, 0 and 99, leave four
    // messages between them.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FLOAT_EQ(audio.clipLength(clip), audio.clipLength(audio.clipId("beep")));
}

TEST(AudioLibrary, TheNullDeviceKeepsTheLatestPlays) {
    NullAudioDevice dev;
    uint32_t a = dev.upload("a", std::vector<int16_t>(10)), b = dev.upload("b", {});
    const size_t kept = NullAudioDevice::kPlayedKept;
    // Runs past the limit so that old entries have to be dropped. The checks allow anything from
    // half the limit up to the limit, leaving open how many go at a time.
    for (size_t i = 0; i < kept + 10; ++i)
        dev.play(a, 0.5f, false);
    // This clip has no samples, yet its play is recorded.
    dev.play(b, 1, false);
    EXPECT_LE(dev.played.size(), kept);
    EXPECT_GE(dev.played.size(), kept / 2);
    EXPECT_EQ(dev.played.back().clip, "b");
    EXPECT_EQ(dev.played.front().clip, "a");
}

TEST(AudioLibrary, MissingDeviceFallsBackToTheNullOne) {
    std::vector<std::string> log;
    SetLogCapture(&log);
    Audio audio(nullptr);
    SetLogCapture(nullptr);
    EXPECT_EQ(log.size(), 1u);
    ASSERT_NE(dynamic_cast<NullAudioDevice*>(&audio.device()), nullptr);
    uint32_t id = audio.addRaw("x", std::vector<int16_t>(100));
    EXPECT_NE(audio.device().play(audio.deviceClip(id), 1, true), 0);
}

TEST(SdlAudio, VolumeMapping) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Volumes from 0 to 1 scale to 0 to 128, so 0.25 gives 32. Values outside are clamped, and
    // NaN, which fails every ordinary comparison, has to come out as silence.
    struct Case {
        float in;
        int out;
    } cases[] = {{0, 0}, {1, 128}, {0.5f, 64}, {0.25f, 32}, {-1, 0}, {3, 128}, {nan, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlAudioDevice::MixerVolume(c.in), c.out) << c.in;
}

// On SDL's dummy driver: plays nothing audible, but channels really start and stop.
TEST(SdlAudio, VoiceIdsStayUniqueWhenChannelsAreReused) {
    // Must come before the device is created, since SDL looks at this variable when it picks its
    // audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<AudioDevice> dev = CreateSdlAudioDevice();
    if (!dev) GTEST_SKIP() << "no SDL dummy audio driver here";
    {
        std::vector<std::string> log;
        SetLogCapture(&log);
        EXPECT_EQ(CreateSdlAudioDevice(), nullptr);  // one mixer per process
        SetLogCapture(nullptr);
        EXPECT_EQ(log.size(), 1u);
    }
    uint32_t hum = dev->upload("hum", std::vector<int16_t>(4410, 1000));
    uint32_t empty = dev->upload("empty", {});
    ASSERT_NE(hum, 0u);
    EXPECT_EQ(dev->play(empty, 1, true), 0);

    // Looped, so the voice cannot run out by itself and only stop can end it.
    int first = dev->play(hum, 0.5f, true);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(dev->playing(first));
    dev->stop(first);
    EXPECT_FALSE(dev->playing(first));
    // The freed channel is reused: a new id, and the old one stays dead.
    int second = dev->play(hum, 1, true);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(dev->playing(second));
    EXPECT_FALSE(dev->playing(first));
    dev->stop(first);  // a stale id must not stop the new voice
    dev->setVolume(first, 0);
    EXPECT_TRUE(dev->playing(second));

    // More voices than the 32 channels opened with: the mixer grows.
    std::vector<int> ids;
    // The second voice is still looping, so 41 are live together, and none may be refused or cut
    // off to make room.
    for (int i = 0; i < 40; ++i)
        ids.push_back(dev->play(hum, 0.1f, true));
    for (int id : ids) {
        EXPECT_GT(id, 0);
        EXPECT_TRUE(dev->playing(id));
    }
    EXPECT_FALSE(dev->playing(0));
    EXPECT_FALSE(dev->playing(-5));
    // Only one mixer may exist at a time. Assigning straight over `dev` would create the new
    // device while the old one was still open, and get null.
    dev.reset();
    // Closed and open again.
    dev = CreateSdlAudioDevice();
    EXPECT_NE(dev, nullptr);
}

}  // namespace
}  // namespace sf::test
