/*
 * Renders sound effects and checks them by measurement instead of against stored recordings: pitch
 * by zero crossings, level by peaks, timing by sample counts. Most tests take a layer from Tone,
 * change the fields they are about, wrap it in a named clip and pass that to Synthesize. The name
 * matters, since it seeds the noise. Where a steady level or pitch is measured, the window keeps
 * clear of attack, decay and release. The log is captured only for clips that are meant to draw a
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"

namespace sf::test {
namespace {

using Samples = std::vector<int16_t>;

// Upward zero crossings in [from, to) seconds.
int Crossings(const Samples& s, double from, double to) {
    // Sample 0 is skipped because the loop reads s[i - 1].
    auto a = static_cast<size_t>(std::max(1.0, from * kSampleRate));
    auto b = std::min(s.size(), static_cast<size_t>(to * kSampleRate));
    int n = 0;
    for (size_t i = a; i < b; ++i)
        if (s[i - 1] <= 0 && s[i] > 0) ++n;
    return n;
}

// The default end lies far past any clip here and is clamped to its size, so Peak(s) covers the
// whole clip.
int Peak(const Samples& s, double from = 0, double to = 1e9) {
    auto a = static_cast<size_t>(from * kSampleRate);
    auto b = std::min(s.size(), static_cast<size_t>(to * kSampleRate));
    int p = 0;
    for (size_t i = a; i < b; ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

// Attack and decay take the first 0.06 s, then the level stays at 0.7. The release comes after
// length, so a tone lasts length + 0.08 s. Equal start and end frequencies mean no slide.
SynthLayer Tone(SynthLayer::Wave w, float hz, float length) {
    SynthLayer l;
    l.wave = w;
    l.freq = l.freqEnd = hz;
    l.attack = 0.01f;
    l.decay = 0.05f;
    l.sustain = 0.7f;
    l.length = length;
    l.release = 0.08f;
    return l;
}

struct ClipCase {
    const char* what;
    SynthClip clip;
    // Includes delay and release. With several layers, the one that ends last decides.
    double seconds;  // expected length
};

std::vector<ClipCase> ClipCases() {
    std::vector<ClipCase> cases;
    cases.push_back({"sine", {"sine", {Tone(SynthLayer::Sine, 440, 0.3f)}, 1}, 0.38});
    cases.push_back({"square", {"square", {Tone(SynthLayer::Square, 220, 0.2f)}, 1}, 0.28});
    cases.push_back({"triangle", {"tri", {Tone(SynthLayer::Triangle, 330, 0.1f)}, 1}, 0.18});
    cases.push_back({"saw", {"saw", {Tone(SynthLayer::Saw, 110, 0.25f)}, 1}, 0.33});
    SynthLayer hit = Tone(SynthLayer::Noise, 440, 0.15f);
    hit.lowpass = 1500;
    hit.delay = 0.05f;
    // 0.05 delay + 0.15 length + 0.08 release = 0.28 s.
    cases.push_back({"delayed filtered noise", {"hit", {hit}, 1}, 0.28});
    SynthLayer zap = Tone(SynthLayer::Saw, 900, 0.2f);
    zap.freqEnd = 120;
    zap.vibratoHz = 12;
    zap.vibratoDepth = 1;
    // The sine outlasts the slide: 0.4 + 0.08 = 0.48 s against 0.28 s.
    cases.push_back(
        {"slide with vibrato", {"zap", {zap, Tone(SynthLayer::Sine, 60, 0.4f)}, 1}, 0.48});
    // Far above full scale before the limiter.
    SynthLayer loud = Tone(SynthLayer::Square, 80, 0.2f);
    loud.gain = 6;
    // The saw sets the length here: 0.3 + 0.08 = 0.38 s.
    cases.push_back(
        {"overdriven", {"loud", {loud, loud, Tone(SynthLayer::Saw, 81, 0.3f)}, 2}, 0.38});
    return cases;
}

TEST(AudioSynth, ClipsAreDeterministicBoundedAndClickFree) {
    for (const ClipCase& c : ClipCases()) {
        SCOPED_TRACE(c.what);
        Samples a = Synthesize(c.clip);
        EXPECT_EQ(a, Synthesize(c.clip));
        // The predicted length must match exactly, while the authored seconds get two samples of
        // slack for rounding.
        EXPECT_EQ(SynthesizedLength(c.clip), a.size());
        EXPECT_NEAR(static_cast<double>(a.size()), c.seconds * kSampleRate, 2.0);
        // front, back and min_element below need a clip that is not empty, so this has to stop the
        // test.
        ASSERT_GT(a.size(), 16u);
        EXPECT_GT(Peak(a), 3000) << "clip is (nearly) silent";
        EXPECT_LE(Peak(a), 32767);
        EXPECT_GT(*std::min_element(a.begin(), a.end()), -32768);
        // No click at either end.
        EXPECT_LT(std::abs(a.front()), 100);
        EXPECT_LT(std::abs(a.back()), 100);
    }
}

TEST(AudioSynth, InstantEnvelopesStillRampInAndOut) {
    // With every ramp at 0, a square wave would jump to full level on its first sample.
    SynthLayer hard = Tone(SynthLayer::Square, 220, 0.1f);
    hard.attack = 0;
    hard.decay = 0;
    hard.sustain = 1;
    hard.release = 0;
    Samples s = Synthesize(SynthClip{"hard", {hard}, 1});
    ASSERT_GT(s.size(), 0.1 * kSampleRate);
    EXPECT_GT(Peak(s, 0.01, 0.09), 30000);
    // The body reaches above 30000, yet the first and last 20 samples stay below about half scale.
    // That holds only if short ramps are applied in spite of the zero settings.
    EXPECT_LT(Peak(s, 0, 20.0 / kSampleRate), 16000);
    EXPECT_LT(Peak(s, static_cast<double>(s.size() - 20) / kSampleRate, 1), 16000);
}

TEST(AudioSynth, LimiterKeepsLoudClipsLoudButBelowFullScale) {
    SynthLayer loud = Tone(SynthLayer::Sine, 200, 0.3f);
    // Sustain 0.7 times gain 8 is 5.6 times full scale.
    loud.gain = 8;
    Samples s = Synthesize(SynthClip{"loud", {loud}, 1});
    EXPECT_GT(Peak(s), 32000);
    EXPECT_LE(Peak(s), 32767);
    // A little over full scale bends the peaks instead of flattening them.
    loud.sustain = 1;
    // Now 1.2 times full scale. Hard clipping would leave flat tops at exactly 32767, so none of
    // those samples may appear.
    loud.gain = 1.2f;
    s = Synthesize(SynthClip{"hot", {loud}, 1});
    EXPECT_GT(Peak(s), 0.95 * 32767);
    EXPECT_EQ(std::count(s.begin(), s.end(), int16_t{32767}), 0);
    // A quiet clip passes untouched: its sustain level is the authored one.
    SynthLayer quiet = Tone(SynthLayer::Sine, 200, 0.3f);
    quiet.sustain = 0.5f;
    quiet.gain = 0.8f;
    Samples q = Synthesize(SynthClip{"quiet", {quiet}, 1});
    // 0.5 * 0.8 = 0.4 of full scale. The window starts after attack and decay, which end at 0.06
    // s, and stops where the release begins.
    EXPECT_NEAR(Peak(q, 0.15, 0.3), 0.4 * 32767, 0.01 * 32767);
}

TEST(AudioSynth, PitchAndExponentialSlide) {
    SynthLayer a4 = Tone(SynthLayer::Sine, 440, 1.2f);
    Samples s = Synthesize(SynthClip{"a4", {a4}, 1});
    // The window is one second long, so the count is the frequency itself.
    EXPECT_NEAR(Crossings(s, 0.1, 1.1), 440, 2);

    // 200 Hz to 800 Hz over one second passes 400 Hz (not 500) halfway.
    SynthLayer slide = Tone(SynthLayer::Sine, 200, 1.0f);
    slide.freqEnd = 800;
    s = Synthesize(SynthClip{"slide", {slide}, 1});
    // The window is centred on the halfway point, so the pitch averages close to 400 Hz: about 80
    // crossings in 0.2 s.
    EXPECT_NEAR(Crossings(s, 0.4, 0.6), 0.2 * 400, 3);
    // The pitch at t seconds is 200 * 4^t. In the middle of this window, at 0.075 s, that is about
    // 222 Hz, or 11 crossings in 0.05 s.
    EXPECT_NEAR(Crossings(s, 0.05, 0.1), 0.05 * 200 * std::pow(4.0, 0.075), 2);
    // The release holds the end pitch.
    slide.release = 0.5f;
    s = Synthesize(SynthClip{"slide", {slide}, 1});
    // The slide ends at 1 s and the release follows. At a steady 800 Hz, 0.2 s gives 160
    // crossings; a slide that went on would give more.
    EXPECT_NEAR(Crossings(s, 1.0, 1.2), 0.2 * 800, 3);
}

TEST(AudioSynth, DelayEnvelopeAndFilter) {
    SynthLayer late = Tone(SynthLayer::Square, 300, 0.2f);
    late.delay = 0.1f;
    // The sine is over at 0.01 + 0.08 = 0.09 s and the square begins at 0.1 s, which leaves a gap
    // to check. The square also sets the total: 0.1 + 0.2 + 0.08 = 0.38 s.
    Samples s = Synthesize(SynthClip{"late", {late, Tone(SynthLayer::Sine, 100, 0.01f)}, 1});
    EXPECT_GT(Peak(s, 0.15, 0.25), 10000);
    EXPECT_NEAR(static_cast<double>(s.size()), 0.38 * kSampleRate, 2.0);
    // Silent past the release of the early layer until the late one starts.
    EXPECT_EQ(Peak(s, 0.095, 0.1), 0);

    // A percussive envelope (no sustain) is silent after attack + decay.
    SynthLayer pluck = Tone(SynthLayer::Saw, 220, 0.5f);
    // Attack and decay end at 0.06 s, so nothing may sound from 0.07 s on, although the layer is
    // 0.5 s long.
    pluck.sustain = 0;
    s = Synthesize(SynthClip{"pluck", {pluck}, 1});
    EXPECT_GT(Peak(s, 0, 0.03), 10000);
    EXPECT_EQ(Peak(s, 0.07, 0.6), 0);

    // A low-pass takes the fizz out of noise.
    SynthLayer noise = Tone(SynthLayer::Noise, 440, 0.5f);
    // Crossings serve as a measure of brightness here: high frequencies change sign more often.
    // The filter must cut the count to less than a fifth.
    int raw = Crossings(Synthesize(SynthClip{"n", {noise}, 1}), 0.1, 0.5);
    noise.lowpass = 300;
    int soft = Crossings(Synthesize(SynthClip{"n", {noise}, 1}), 0.1, 0.5);
    EXPECT_LT(soft * 5, raw);
}

TEST(AudioSynth, NoiseIsSeededByTheClipName) {
    SynthLayer n = Tone(SynthLayer::Noise, 440, 0.1f);
    Samples a = Synthesize(SynthClip{"crash", {n}, 1});
    EXPECT_EQ(a, Synthesize(SynthClip{"crash", {n}, 1}));
    EXPECT_NE(a, Synthesize(SynthClip{"thud", {n}, 1}));
    // Two noise layers of one clip are not the same noise (they would double, not blend).
    Samples two = Synthesize(SynthClip{"crash", {n, n}, 1});
    // Equal noise in both layers would make two[i] twice a[i] nearly everywhere. Chance matches
    // within 1 are allowed for up to a quarter of the samples.
    int twice = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(two[i] - 2 * a[i]) < 2) ++twice;
    EXPECT_LT(twice, static_cast<int>(a.size() / 4));
}

TEST(AudioSynth, BrokenLayersAreLoggedAndRenderSafely) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each entry breaks one field and is rendered alone, so its log lines belong to that fault.
    std::vector<SynthLayer> bad(5, Tone(SynthLayer::Sine, 440, 0.1f));
    bad[0].freq = nan;
    bad[1].length = -3;
    bad[2].release = inf;
    bad[3].gain = nan;
    bad[4].wave = static_cast<SynthLayer::Wave>(7);  // a value of the type, but no wave
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> log;
        SetLogCapture(&log);
        Samples s = Synthesize(SynthClip{"broken", {bad[i]}, 1});
        const size_t lines = log.size();
        // The length is worked out from the same checked values, without a word.
        EXPECT_EQ(SynthesizedLength(SynthClip{"broken", {bad[i]}, 1}), s.size());
        EXPECT_EQ(log.size(), lines);
        // Released before the ASSERT, which leaves the test on failure and would let the log keep
        // pointing at a vector that is gone.
        SetLogCapture(nullptr);
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log[0].find("broken"), std::string::npos) << log[0];
        // Even an infinite release must end up with a bounded length.
        EXPECT_LE(s.size(), static_cast<size_t>(91 * kSampleRate));
        // A broken layer may yield nothing at all. If it does render, it must still start and end
        // near zero.
        if (!s.empty()) {
            EXPECT_LT(std::abs(s.front()), 100);
            EXPECT_LT(std::abs(s.back()), 100);
        }
    }
    std::vector<std::string> log;
    SetLogCapture(&log);
    EXPECT_TRUE(Synthesize(SynthClip{"empty", {}, 1}).empty());
    SetLogCapture(nullptr);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace sf::test
