/*
 * Checks when sound samples are made, when they are read back from disk, and when a player may
 * start on them. The tests with a cache directory run real Audio objects over a device that
 * records every upload, so the samples can be compared with a direct Synthesize call. Opening
 * another Library on the same directory plays the part of a later run, as the two share only the
 * files. The counts of synthesised and cached clips then tell which way the samples came.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AudioFixture.hpp"
#include "engine/audio/Audio.hpp"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

// A device that wants samples (as a real one does) and keeps what it was given.
class SampleDevice : public NullAudioDevice {
  public:
    bool needsSamples() const override { return true; }
    uint32_t upload(const std::string& name, std::vector<int16_t> samples) override {
        // The copy has to be taken first, because the next line moves the samples away.
        uploaded.push_back(samples);
        return NullAudioDevice::upload(name, std::move(samples));
    }
    std::vector<std::vector<int16_t>> uploaded;
};

struct TempDir {
    // Only a name is made here, not the directory. Tests declare the TempDir before any Audio, so
    // it is destroyed last and the files go after their users.
    fs::path path =
        fs::temp_directory_path() /
        ("sf-clips-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    ~TempDir() {
        // The error_code form does not throw on a file system error, and an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

SynthClip Beep() {
    SynthLayer l;
    l.wave = SynthLayer::Square;
    l.freq = l.freqEnd = 660;
    l.length = 0.1f;
    return {"beep", {l}, 0.8f};
}

MusicClip Tune() {
    SynthLayer organ;
    organ.sustain = 1;
    // Four steps of half a beat at 120 beats a minute give 4 * 0.5 * 60 / 120 = 1 second; the "."
    // takes up a step like a note.
    return {"tune", 120, {MusicTrack{organ, {"C4", "E4", "G4", "."}, 0.5f}}, 0.8f};
}

struct Library {
    // Declared before `audio`, whose initialiser takes ownership of it. The pointer stays good
    // only as long as `audio` lives.
    SampleDevice* device = new SampleDevice;
    Audio audio{std::unique_ptr<AudioDevice>(device)};
    uint32_t beep, tune;
    explicit Library(const fs::path& cache) {
        audio.setCacheDir(cache.string());
        // The beep is added first and so gets id 1, which the damage test uses as a bare number.
        beep = audio.addClip(Beep());
        tune = audio.addMusic(Tune());
    }
    // Asks for the music until it is ready (it is made in the background).
    uint32_t waitForTune() {
        // Polls up to 2000 times with a pause of at least 1 ms, so a slow machine gets two seconds
        // or more before the wait gives up.
        for (int i = 0; i < 2000; ++i) {
            bool pending = false;
            uint32_t dev = audio.deviceClip(tune, &pending);
            if (!pending) return dev;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Timed out: callers assert that the result is not 0.
        return 0;
    }
};

TEST(AudioClips, NothingIsSynthesisedForADeviceThatPlaysNothing) {
    AudioTestWorld w;
    uint32_t tune = w.audio.addMusic(Tune());
    // The length comes from the notes and tempo alone, as the zero counts below confirm.
    EXPECT_FLOAT_EQ(w.audio.clipLength(tune), 1.0f);
    auto* p = w->addComponent<SoundPlayer>(w->createObject("Music"));
    p->clip = {tune};
    p->play();
    // Ten frames at 60 Hz are about 0.17 seconds, well inside the 1 second tune, so the player
    // must still be running.
    w.runFrames(10);
    EXPECT_TRUE(p->isPlaying());
    ASSERT_EQ(w.device->played.size(), 1u);
    EXPECT_EQ(w.audio.counts().synthesised, 0);
    EXPECT_EQ(w.audio.counts().cached, 0);
}

TEST(AudioClips, MadeOnFirstUseThenReadBackFromTheCache) {
    TempDir dir;
    std::vector<int16_t> beep = Synthesize(Beep()), tune = Synthesize(Tune());
    {
        Library a(dir.path);
        EXPECT_EQ(a.audio.counts().synthesised, 0);  // nothing made before it is needed
        ASSERT_NE(a.audio.deviceClip(a.beep), 0u);
        EXPECT_EQ(a.device->uploaded.back(), beep);
        bool pending = false;
        a.audio.deviceClip(a.tune, &pending);
        EXPECT_TRUE(pending);  // music is made in the background
        ASSERT_NE(a.waitForTune(), 0u);
        EXPECT_EQ(a.device->uploaded.back(), tune);
        EXPECT_EQ(a.audio.counts().synthesised, 2);
    }
    Library b(dir.path);
    b.audio.prefetch();
    // The tune is waited for before the beep is asked for, which fixes the upload order checked
    // below.
    ASSERT_NE(b.waitForTune(), 0u);
    ASSERT_NE(b.audio.deviceClip(b.beep), 0u);
    EXPECT_EQ(b.audio.counts().synthesised, 0);
    EXPECT_EQ(b.audio.counts().cached, 2);
    ASSERT_EQ(b.device->uploaded.size(), 2u);
    EXPECT_EQ(b.device->uploaded[0], tune);
    EXPECT_EQ(b.device->uploaded[1], beep);
}

TEST(AudioClips, ADamagedOrForeignCacheFileIsMadeAgainAndRewritten) {
    TempDir dir;
    std::vector<int16_t> beep = Synthesize(Beep());
    { Library(dir.path).audio.deviceClip(1); }
    // Only the beep was requested above, so the directory holds one file and the loop finds that
    // one.
    std::string path;
    for (const auto& e : fs::directory_iterator(dir.path))
        path = e.path().string();
    ASSERT_FALSE(path.empty());
    const auto size = fs::file_size(path);
    auto damage = [&](const std::function<void(std::string&)>& how) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Closed before the same path is opened again for writing. The temporary ofstream below
        // closes at the end of its statement, so the damage is on disk before a Library reads it.
        in.close();
        how(bytes);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    // The first and third cases flip a single bit and leave the size alone, so comparing lengths
    // would not find them.
    const std::vector<std::function<void(std::string&)>> damages = {
        [](std::string& b) { b[b.size() / 2] ^= 0x40; },  // a sample changed
        [](std::string& b) { b.resize(b.size() - 3); },   // cut short
        [](std::string& b) { b[20] ^= 1; },               // another clip's parameters
        [](std::string& b) { b = "not a clip at all"; },
    };
    for (size_t i = 0; i < damages.size(); ++i) {
        SCOPED_TRACE(i);
        // Each pass damages the file the previous pass repaired, so every case starts from a whole
        // one.
        damage(damages[i]);
        Library lib(dir.path);
        ASSERT_NE(lib.audio.deviceClip(lib.beep), 0u);
        EXPECT_EQ(lib.device->uploaded.back(), beep);
        EXPECT_EQ(lib.audio.counts().synthesised, 1);
        EXPECT_EQ(fs::file_size(path), size);  // written again, whole
        // A right size does not prove right contents; a fresh Library must also accept the file as
        // cached.
        Library again(dir.path);
        again.audio.deviceClip(again.beep);
        EXPECT_EQ(again.audio.counts().cached, 1);
    }
    // A clip with other parameters is another file.
    Library lib(dir.path);
    lib.audio.deviceClip(lib.audio.addClip(SynthClip{"beep2", Beep().layers, 0.5f}));
    EXPECT_EQ(lib.audio.counts().synthesised, 1);
}

TEST(AudioClips, AMusicPlayerStartsWhenItsClipIsReady) {
    TempDir dir;
    auto device = std::make_unique<SampleDevice>();
    // Taken before the move below; afterwards `audio` owns the device.
    SampleDevice& dev = *device;
    Audio audio(std::move(device));
    audio.setCacheDir(dir.path.string());
    uint32_t tune = audio.addMusic(Tune());
    Services s;
    s.audio = &audio;
    World world(s, 1);
    auto* p = world.addComponent<SoundPlayer>(world.createObject("Music"));
    p->clip = {tune};
    p->loop = true;
    p->play();
    EXPECT_TRUE(p->isPlaying());  // waiting for its samples
    // Ends at the first play, or after 2000 frames if none comes.
    for (int i = 0; i < 2000 && dev.played.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.runFrame(5);
        UpdateAudio(world, world.clock().unscaledFrameDelta);
    }
    // Exactly one play, however many updates ran while the clip was pending.
    ASSERT_EQ(dev.played.size(), 1u);
    EXPECT_TRUE(dev.played[0].loop);
    EXPECT_TRUE(p->isPlaying());
    // Stopped while waiting: it never starts.
    p->stop();
    auto* q = world.addComponent<SoundPlayer>(world.createObject("Other"));
    // A new name and tempo make this a clip the cache does not hold, so it cannot be ready at
    // once.
    q->clip = {audio.addMusic(MusicClip{"other", 90, Tune().tracks, 0.5f})};
    q->play();
    q->stop();
    EXPECT_FALSE(q->isPlaying());
    bool pending = true;
    // Waits until the samples are there; before that, the update below could not start the player
    // anyway and would prove nothing.
    for (int i = 0; i < 2000 && pending; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        audio.deviceClip(q->clip.id, &pending);
    }
    EXPECT_FALSE(pending);
    UpdateAudio(world, 1.0f / 60);
    // `played` is a history, so the one entry is still the first player's.
    EXPECT_EQ(dev.played.size(), 1u);
}

}  // namespace
}  // namespace sf::test
