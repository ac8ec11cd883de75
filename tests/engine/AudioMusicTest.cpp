/*
 * Turns note patterns into samples and checks them by measurement: pitch, level, exact loop
 * length, holds and rests, the release that wraps around, mixing, and bad input. A test builds
 * tracks from one plain sine instrument, puts them in a clip with Song and renders it with
 * Synthesize. Crossings then gives the pitch of a time window and Peak its loudness. No device
 * takes part, so the results rest on the returned samples and, for bad patterns, on the captured
 * log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"

namespace sf::test {
namespace {

using Samples = std::vector<int16_t>;

// Counts upward zero crossings in [from, to) seconds, which for a pure tone is frequency times
// duration. The scan begins at sample 1 at the earliest because each step reads s[i - 1], and an
// end past the data is clamped.
int Crossings(const Samples& s, double from, double to) {
    auto a = static_cast<size_t>(std::max(1.0, from * kSampleRate));
    auto b = std::min(s.size(), static_cast<size_t>(to * kSampleRate));
    int n = 0;
    for (size_t i = a; i < b; ++i)
        if (s[i - 1] <= 0 && s[i] > 0) ++n;
    return n;
}

// Largest absolute sample in [from, to) seconds, or 0 for an empty window. Values are compared as
// int, so -32768 counts as 32768 instead of overflowing.
int Peak(const Samples& s, double from, double to) {
    auto a = static_cast<size_t>(from * kSampleRate);
    auto b = std::min(s.size(), static_cast<size_t>(to * kSampleRate));
    int p = 0;
    for (size_t i = a; i < b; ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

// Full sustain keeps a held note at one level. The default release of 10 ms is why the silence
// windows below can begin 20 ms after a step ends.
SynthLayer Organ(float release = 0.01f) {
    SynthLayer l;
    l.wave = SynthLayer::Sine;
    l.attack = 0.005f;
    l.sustain = 1;
    l.release = release;
    return l;
}

// At the default 120 bpm a beat lasts 0.5 s, so a step of half a beat is 0.25 s. The time windows
// in the tests are built on that step.
MusicClip Song(std::vector<MusicTrack> tracks, float bpm = 120) {
    MusicClip m;
    m.name = "song";
    m.bpm = bpm;
    m.tracks = std::move(tracks);
    return m;
}

TEST(AudioMusic, NoteNames) {
    // The good names cover a lower-case letter, sharps, flats and octaves from -1 to 9. B#3 steps
    // over the octave boundary and must give the same 261.6256 Hz as C4.
    struct Case {
        const char* name;
        float hz;
    } good[] = {{"A4", 440},       {"A3", 220},       {"a5", 880},       {"C4", 261.6256f},
                {"F#3", 184.997f}, {"Bb5", 932.328f}, {"Gb2", 92.4986f}, {"C-1", 8.17580f},
                {"E9", 10548.08f}, {"B#3", 261.6256f}};
    for (const Case& c : good) {
        float hz = 0;
        EXPECT_TRUE(NoteFrequency(c.name, hz)) << c.name;
        // The tolerance is relative because the table runs from 8 Hz to above 10 kHz.
        EXPECT_NEAR(hz, c.hz, c.hz * 1e-4f) << c.name;
    }
    // Near misses of letter, optional accidental, octave. A10 and A-2 are outside the octaves
    // accepted above, and the pattern marks for rest and hold are not note names.
    for (const char* bad : {"", "A", "H4", "#4", "A#", "A10", "A-2", "C4x", "Ax4", "-", "."}) {
        float hz = 0;
        EXPECT_FALSE(NoteFrequency(bad, hz)) << bad;
    }
}

TEST(AudioMusic, PatternLengthIsExact) {
    struct Case {
        float bpm, stepBeats;
        size_t steps;
    } cases[] = {{120, 0.5f, 8}, {90, 0.25f, 7}, {137, 1, 3}, {60, 0.125f, 1}};
    for (const Case& c : cases) {
        // The note sounds up to the end of the last step, so its 0.3 s release runs past it. An
        // exact length shows that this tail is not appended.
        MusicTrack t{Organ(0.3f), std::vector<std::string>(c.steps, "C4"), c.stepBeats};
        Samples s = Synthesize(Song({t}, c.bpm));
        // Steps times beats per step times 60 / bpm: 8 * 0.5 * 60 / 120 = 2 s. Other cases, such
        // as 3 * 60 / 137 s, need not fill a whole number of samples, hence the rounding.
        double seconds = static_cast<double>(c.steps) * static_cast<double>(c.stepBeats) * 60.0 /
                         static_cast<double>(c.bpm);
        EXPECT_EQ(s.size(), static_cast<size_t>(std::llround(seconds * kSampleRate)))
            << c.bpm << " bpm, " << c.steps << " steps of " << c.stepBeats;
    }
}

TEST(AudioMusic, HeldNotesRestsAndPitch) {
    // Four steps of half a beat at 120 bpm: one second.
    MusicTrack held{Organ(), {"A4", ".", ".", "."}, 0.5f};
    Samples s = Synthesize(Song({held}));
    ASSERT_EQ(s.size(), static_cast<size_t>(kSampleRate));
    // 0.96 s of 440 Hz is about 422 crossings. The margins of 20 ms skip the ramps at both ends,
    // and the slack of 2 covers cut cycles at the window edges.
    EXPECT_NEAR(Crossings(s, 0.02, 0.98), 0.96 * 440, 2);
    EXPECT_GT(Peak(s, 0.7, 0.98), 20000);  // held, not released after one step

    // A4 fills 0 to 0.25 s and E5 fills 0.5 to 0.75 s. Between them the signal must be exactly 0
    // once the release is over.
    MusicTrack rests{Organ(), {"A4", "-", "E5", "-"}, 0.5f};
    s = Synthesize(Song({rests}));
    EXPECT_NEAR(Crossings(s, 0.02, 0.24), 0.22 * 440, 2);
    EXPECT_EQ(Peak(s, 0.27, 0.5), 0);
    EXPECT_NEAR(Crossings(s, 0.52, 0.74), 0.22 * 659.255, 2);
    EXPECT_EQ(Peak(s, 0.77, 1.0), 0);

    // A hold after a rest stays a rest.
    MusicTrack restHeld{Organ(), {"-", ".", "C5", "."}, 0.5f};
    s = Synthesize(Song({restHeld}));
    EXPECT_EQ(Peak(s, 0.02, 0.5), 0);
    EXPECT_GT(Peak(s, 0.55, 0.95), 20000);
}

TEST(AudioMusic, LoopsSeamlessly) {
    // The last note's release runs past the end and comes back at the start.
    MusicTrack tail{Organ(0.3f), {"-", "-", "-", "A4"}, 0.5f};
    Samples s = Synthesize(Song({tail}));
    ASSERT_EQ(s.size(), static_cast<size_t>(kSampleRate));
    // The last step ends at 1 s, so its release lands on the first 0.3 s of the buffer. From 0.35
    // s until the note starts at 0.75 s there must be silence.
    EXPECT_GT(Peak(s, 0, 0.05), 5000);
    EXPECT_EQ(Peak(s, 0.35, 0.74), 0);
    // The wrap joins without a jump: the step across it is like any other step.
    int join = std::abs(s.front() - s.back());
    int largest = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(join, largest);
    // A silent clip would pass the comparison above as 0 <= 0.
    EXPECT_GT(largest, 0);
}

TEST(AudioMusic, TracksMixAndShorterOnesRepeat) {
    MusicTrack bass{Organ(), {"A2", "-"}, 0.5f};
    // Eight rests make this the longest track, 8 * 0.25 s = 2 s, without adding sound. What is
    // heard comes from the two-step bass repeating four times.
    MusicTrack lead{Organ(), {"-", "-", "-", "-", "-", "-", "-", "-"}, 0.5f};
    MusicClip m = Song({bass, lead});
    Samples s = Synthesize(m);
    ASSERT_EQ(s.size(), static_cast<size_t>(2 * kSampleRate));
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        // Repeat r starts at 0.5 * r seconds. 0.22 s of 110 Hz is about 24 crossings.
        EXPECT_NEAR(Crossings(s, 0.5 * r + 0.02, 0.5 * r + 0.24), 0.22 * 110, 2);
        EXPECT_EQ(Peak(s, 0.5 * r + 0.27, 0.5 * r + 0.5), 0);
    }
    EXPECT_EQ(s, Synthesize(m));

    // Loud stacked tracks stay below full scale; noise instruments stay deterministic.
    MusicTrack drum{Organ(), {"C4", "C4", "C4", "C4"}, 0.5f};
    drum.instrument.wave = SynthLayer::Noise;
    drum.instrument.gain = 3;
    MusicClip loud = Song({drum, MusicTrack{Organ(), {"C3", ".", "G3", "."}, 0.5f}});
    loud.volume = 2;
    s = Synthesize(loud);
    EXPECT_EQ(s, Synthesize(loud));
    EXPECT_GT(*std::min_element(s.begin(), s.end()), -32768);
    EXPECT_GT(Peak(s, 0, 1), 30000);
}

TEST(AudioMusic, BadPatternsAreLoggedAndSafe) {
    std::vector<std::string> log;
    // The log writes into this local vector, so the capture must be reset before the vector goes
    // away. Clearing it between cases makes each count cover one case.
    SetLogCapture(&log);
    Samples s = Synthesize(Song({MusicTrack{Organ(), {"A4", "Q9", "."}, 0.5f}}));
    // The unknown note keeps its place in time: three steps of 0.25 s, not two.
    EXPECT_EQ(s.size(), static_cast<size_t>(0.75 * kSampleRate));
    EXPECT_EQ(Peak(s, 0.27, 0.75), 0);  // the unknown note and its hold rest
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Q9"), std::string::npos) << log[0];

    log.clear();
    EXPECT_TRUE(Synthesize(Song({})).empty());
    EXPECT_TRUE(Synthesize(Song({MusicTrack{Organ(), {}, 0.5f}})).empty());
    // One message each for a clip without tracks and a track without steps.
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    // A negative bpm is replaced, not used. The pattern is one beat long, and the expected 0.5 s
    // is one beat at 120 bpm.
    s = Synthesize(Song({MusicTrack{Organ(), {"A4", "A4"}, 0.5f}}, -5));
    EXPECT_EQ(s.size(), static_cast<size_t>(0.5 * kSampleRate));  // 1 bpm is the floor
    EXPECT_FALSE(log.empty());

    // Lengths are worked out from the same checked values, without a word.
    log.clear();
    EXPECT_EQ(SynthesizedLength(Song({MusicTrack{Organ(), {"A4", "Q9", "."}, 0.5f}})),
              static_cast<size_t>(0.75 * kSampleRate));
    EXPECT_EQ(SynthesizedLength(Song({MusicTrack{Organ(), {}, 0.5f}})), 0u);
    EXPECT_EQ(SynthesizedLength(Song({MusicTrack{Organ(), {"A4", "A4"}, 0.5f}}, -5)),
              static_cast<size_t>(0.5 * kSampleRate));
    EXPECT_TRUE(log.empty());
    SetLogCapture(nullptr);
}

}  // namespace
}  // namespace sf::test
