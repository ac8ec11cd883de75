// Clip and music synthesis: oscillators and noise through envelopes, summed and soft-limited.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/Bytes.hpp"

namespace sf {
namespace {

constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// Synth ramps are raised to this floor in ShapeOf, so an authored 0 still fades over 2 ms.
constexpr double kMinRamp = 0.002;        // shortest attack, decay and release: no clicks
constexpr double kMaxSeconds = 30;        // longest delay, length or ramp of one layer
constexpr double kMaxMusicSeconds = 600;  // longest music loop
constexpr double kLimitKnee = 0.9;        // soft limiting starts at this level
// Staying below 0.5 keeps the two correction zones of PolyBlep apart, and staying below 1 lets
// Render wrap the phase with a single subtraction.
constexpr double kMaxDt = 0.45;           // phase step cap (just under Nyquist)

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Rounds to the nearest sample. Length queries and synthesis both convert through here, so they
// agree on the count.
int64_t Samples(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * kRate));
}

// Noise of its own: it never touches the game's random source.
struct NoiseSource {
    uint64_t state;
    double next() {
        // The shift leaves 53 bits, which a double holds exactly. Scaling by 2/2^53 gives [0, 2),
        // and subtracting 1 gives [-1, 1).
        return static_cast<double>(SplitMix(state) >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }
};

uint64_t HashName(const std::string& s) {
    return Fnv1a(s.data(), s.size());
}

// Depends only on the clip name and the indices, so a clip renders the same noise each time. For
// music, b is the repeat and c the note. The shortest possible track (1/64 beat at 1000 bpm, one
// entry) repeats 640000 times in the longest loop, which still fits the 20 bits below c.
uint64_t Seed(const std::string& name, uint64_t a, uint64_t b = 0, uint64_t c = 0) {
    NoiseSource mix{HashName(name) ^ (a * 0x100000001B3ull) ^ (b << 20) ^ (c << 40)};
    mix.next();
    return mix.state;
}

// Checks authored numbers, logging what was out of range and what is used instead.
class Checker {
  public:
    // A quiet checker works out the same values without a word (lengths are asked for
    // before, and apart from, the synthesis that reports).
    explicit Checker(std::string where, bool quiet = false)
        : where_(std::move(where)), quiet_(quiet) {}
    double operator()(float v, double lo, double hi, double fallback, const char* field) const {
        double d = static_cast<double>(v);
        // Finite values go to the nearest bound, but NaN and both infinities take the fallback. A
        // gain of 20 becomes 16, while an infinite gain becomes 1.
        double use = !std::isfinite(d) ? fallback : std::clamp(d, lo, hi);
        // NaN compares unequal to everything, so it is reported here too.
        if (use != d && !quiet_)
            LogWarning(where_ + ": " + field + " " + Num(d) + " is out of range, using " +
                       Num(use));
        return use;
    }
    // Out of range means nonsense here: the fallback is used instead of the nearest bound.
    double strict(float v, double lo, double hi, double fallback, const char* field) const {
        double d = static_cast<double>(v);
        if (std::isfinite(d) && d >= lo && d <= hi) return d;
        if (!quiet_)
            LogWarning(where_ + ": " + field + " " + Num(d) + " is out of range, using " +
                       Num(fallback));
        return fallback;
    }
    bool quiet() const { return quiet_; }

  private:
    std::string where_;
    bool quiet_;
};

// A layer with checked values, in doubles.
struct Layer {
    SynthLayer::Wave wave;
    double freq, freqEnd, attack, decay, sustain, release, length, gain, lowpass, delay;
    double vibratoHz, vibratoDepth;
};

Layer Check(const SynthLayer& in, const std::string& where, bool quiet = false) {
    Checker c(where, quiet);
    Layer l;
    l.wave = in.wave;
    // The wave is an enum filled from outside, so its number may match no case.
    if (in.wave < SynthLayer::Sine || in.wave > SynthLayer::Noise) {
        if (!quiet)
            LogWarning(where + ": unknown wave " + std::to_string(static_cast<int>(in.wave)) +
                       ", using a sine");
        l.wave = SynthLayer::Sine;
    }
    l.freq = c(in.freq, 1, 20000, 440, "freq");
    // The fallback is the already checked start frequency, so a non-finite end means no slide.
    // freq must therefore be checked first.
    l.freqEnd = c(in.freqEnd, 1, 20000, l.freq, "freqEnd");
    l.attack = c(in.attack, 0, kMaxSeconds, 0, "attack");
    l.decay = c(in.decay, 0, kMaxSeconds, 0, "decay");
    l.sustain = c(in.sustain, 0, 1, 0, "sustain");
    l.release = c(in.release, 0, kMaxSeconds, 0, "release");
    l.length = c(in.length, 0, kMaxSeconds, 0, "length");
    l.gain = c(in.gain, 0, 16, 1, "gain");
    // The wide upper bound is harmless, because Render skips the filter once the cutoff reaches
    // kMaxDt * kRate.
    l.lowpass = c(in.lowpass, 0, 1e6, 0, "lowpass");
    l.delay = c(in.delay, 0, kMaxSeconds, 0, "delay");
    l.vibratoHz = c(in.vibratoHz, 0, 100, 0, "vibratoHz");
    l.vibratoDepth = c(in.vibratoDepth, 0, 24, 0, "vibratoDepth");
    return l;
}

// Envelope segments in samples. A voice spans hold + release + 1 samples after its delay;
// its first and last samples are silent.
struct Shape {
    int64_t delay, attack, decay, hold, release;
    int64_t end() const { return delay + hold + release + 1; }
};

// Each ramp gets at least one sample as well as the minimum time, because Level and Render divide
// by these counts. The hold comes from the caller: a layer's length for sounds, the note's
// duration for music.
Shape ShapeOf(const Layer& l, int64_t hold) {
    return {Samples(l.delay), std::max<int64_t>(Samples(std::max(l.attack, kMinRamp)), 1),
            std::max<int64_t>(Samples(std::max(l.decay, kMinRamp)), 1), hold,
            std::max<int64_t>(Samples(std::max(l.release, kMinRamp)), 1)};
}

// Level while the voice is held, i counted from its start. With attack 100, decay 200 and sustain
// 0.5, sample 50 gives 0.5, sample 200 gives 0.75, and everything from 300 on stays at 0.5.
double Level(const Shape& s, double sustain, int64_t i) {
    if (i < s.attack) return static_cast<double>(i) / static_cast<double>(s.attack);
    i -= s.attack;
    if (i < s.decay)
        return 1.0 - (1.0 - sustain) * static_cast<double>(i) / static_cast<double>(s.decay);
    return sustain;
}

// Correction for an upward jump of 2 at phase 0, spread over one phase step on each side. It
// climbs from 0 to 1 just before the wrap, then restarts at -1 and returns to 0. Added to a square
// at phase 0 it gives 1 - 1 = 0, the middle of the jump.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(SynthLayer::Wave wave, double phase, double dt, NoiseSource& noise) {
    switch (wave) {
        case SynthLayer::Square: {
            double x = phase < 0.5 ? 1.0 : -1.0;
            // The falling edge sits at phase 0.5. Shifting the phase by half a cycle moves it to
            // 0, where the same correction applies with the opposite sign.
            double half = phase + 0.5;
            if (half >= 1.0) half -= 1.0;
            return x + PolyBlep(phase, dt) - PolyBlep(half, dt);
        }
        case SynthLayer::Triangle:
            // Runs from 1 at phase 0 to -1 at 0.5 and back. It has corners but no jumps, so it
            // needs no correction.
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case SynthLayer::Saw:
            // The saw drops from 1 to -1 at the wrap, so the correction is subtracted.
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case SynthLayer::Noise:
            return noise.next();
        case SynthLayer::Sine:
        default:
            return std::sin(kTwoPi * phase);
    }
}

// Adds one voice of `l` into `out` from sample `offset`, sliding from f0 to f1 over the hold.
// With `wrap`, samples past the end continue at the start (music loops).
void Render(const Layer& l, const Shape& s, double f0, double f1, uint64_t seed,
            std::vector<float>& out, int64_t offset, bool wrap) {
    // Wrapping takes a remainder by the size, which must not be zero.
    if (out.empty()) return;
    const int64_t size = static_cast<int64_t>(out.size());
    const int64_t n = s.hold + s.release + 1;
    // The release starts from the level actually reached. With an attack of 100 samples and a hold
    // of 40 it fades from 0.4, without a jump up to full level.
    const double releaseFrom = Level(s, l.sustain, s.hold);
    // A constant factor per sample makes the slide even in pitch: 440 to 880 Hz over 1000 samples
    // passes about 622 Hz at sample 500, not 660.
    const double slide =
        s.hold > 0 && f1 != f0 ? std::pow(f1 / f0, 1.0 / static_cast<double>(s.hold)) : 1.0;
    const bool vibrato = l.vibratoHz > 0 && l.vibratoDepth > 0;
    // Coefficient of a one-pole filter, where 0 means no filtering. Cutoffs at or above the phase
    // step cap are treated as off too.
    const double lp = l.lowpass > 0 && l.lowpass < kMaxDt * kRate
                          ? 1.0 - std::exp(-kTwoPi * l.lowpass / kRate)
                          : 0.0;
    NoiseSource noise{seed};
    double phase = 0, freq = f0, y1 = 0, y2 = 0;
    for (int64_t i = 0; i < n; ++i) {
        double f = freq;
        if (vibrato) {
            double t = static_cast<double>(i) / kRate;
            // Depth is in semitones, so 12 swings an octave each way. It changes only this
            // sample's f and leaves freq alone, otherwise the wobble would build up in the slide.
            f *= std::exp2(l.vibratoDepth / 12.0 * std::sin(kTwoPi * l.vibratoHz * t));
        }
        const double dt = std::min(f / kRate, kMaxDt);
        double x = Oscillator(l.wave, phase, dt, noise);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        // From the end of the hold the pitch is set to exactly f1, which drops the rounding left
        // by repeated multiplication and keeps the release steady.
        freq = i + 1 >= s.hold ? f1 : freq * slide;
        if (lp > 0) {
            // Two one-pole stages in series give a steeper roll-off than one.
            y1 += lp * (x - y1);
            y2 += lp * (y1 - y2);
            x = y2;
        }
        // The envelope is applied after the filter, so the filter's lag cannot leave sound in the
        // silent last sample.
        double env = i < s.hold ? Level(s, l.sustain, i)
                                : releaseFrom * static_cast<double>(n - 1 - i) /
                                      static_cast<double>(s.release);
        int64_t at = offset + s.delay + i;
        if (wrap) {
            // A remainder rather than one subtraction, since a long release may go round a short
            // loop several times.
            at %= size;
        } else if (at >= size) {
            break;
        }
        out[static_cast<size_t>(at)] += static_cast<float>(x * env * l.gain);
    }
}

// Unchanged up to the knee, then bent towards 1. The curve leaves the knee with slope 1, so there
// is no corner: 1.0 becomes about 0.976, and 2.0 is practically 1.
double SoftLimit(double x) {
    double a = std::abs(x);
    if (a <= kLimitKnee) return x;
    double y = kLimitKnee + (1.0 - kLimitKnee) * std::tanh((a - kLimitKnee) / (1.0 - kLimitKnee));
    return std::copysign(std::min(y, 1.0), x);
}

std::vector<int16_t> Finish(const std::vector<float>& mix, double volume) {
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // Volume comes before the limiter, so a loud setting is squeezed rather than clipped. The
        // result stays within -1 to 1 and therefore fits 16 bits as -32767 to 32767.
        double y = SoftLimit(static_cast<double>(mix[i]) * volume);
        out[i] = static_cast<int16_t>(std::lround(y * 32767.0));
    }
    return out;
}

struct NoteEvent {
    size_t step;
    size_t steps;
    double hz;
};

// Turns entries into notes with a start and a duration in steps: "C4", ".", ".", "-" gives one
// note at step 0 lasting 3. Events come out in ascending step order, which Synthesize relies on to
// stop early.
std::vector<NoteEvent> ParseNotes(const MusicTrack& track, const std::string& where) {
    std::vector<NoteEvent> events;
    bool holding = false;
    for (size_t k = 0; k < track.notes.size(); ++k) {
        const std::string& n = track.notes[k];
        float hz = 0;
        if (n == "-") {
            holding = false;
        } else if (n == ".") {
            // Holding is set only after a note was pushed, so back() exists. A "." with no note
            // before it, or after a rest, is just another rest.
            if (holding) ++events.back().steps;
        } else if (NoteFrequency(n, hz)) {
            events.push_back({k, 1, static_cast<double>(hz)});
            holding = true;
        } else {
            LogWarning(where + ": unknown note '" + n + "' at step " + std::to_string(k) +
                       ", resting");
            holding = false;
        }
    }
    return events;
}

// The loop of a piece of music in seconds (0 when it is silent), and each track's step.
double MusicLoop(const MusicClip& music, bool quiet, std::vector<double>* steps) {
    const std::string where = "music '" + music.name + "'";
    Checker check(where, quiet);
    // Seconds per beat. At 120 bpm that is 0.5 s, so a track of 16 entries at half a beat each
    // lasts 16 * 0.25 = 4 s.
    const double beat = 60.0 / check.strict(music.bpm, 1, 1000, 120, "bpm");
    double loop = 0;
    for (size_t t = 0; t < music.tracks.size(); ++t) {
        std::string at = where + " track " + std::to_string(t);
        double step =
            Checker(at, quiet).strict(music.tracks[t].stepBeats, 1.0 / 64, 64, 0.5, "stepBeats") *
            beat;
        // Empty tracks get an entry too, so the index here matches the track index.
        if (steps) steps->push_back(step);
        // The longest track sets the loop. Rests count, so a track of rests alone still has a
        // length.
        loop = std::max(loop, step * static_cast<double>(music.tracks[t].notes.size()));
    }
    if (loop <= 0) {
        if (!quiet) LogWarning(where + " has no notes; it is silent");
        return 0;
    }
    if (loop > kMaxMusicSeconds) {
        if (!quiet)
            LogError(where + " lasts " + Num(loop) + " s, more than " + Num(kMaxMusicSeconds) +
                     "; it is silent");
        return 0;
    }
    return loop;
}

}  // namespace

// Runs the same checks and rounding as Synthesize, so the count matches what that returns. No
// layers gives 0.
size_t SynthesizedLength(const SynthClip& clip) {
    int64_t total = 0;
    for (size_t i = 0; i < clip.layers.size(); ++i) {
        Layer l = Check(clip.layers[i], {}, true);
        total = std::max(total, ShapeOf(l, Samples(l.length)).end());
    }
    return static_cast<size_t>(total);
}

size_t SynthesizedLength(const MusicClip& music) {
    double loop = MusicLoop(music, true, nullptr);
    return loop > 0 ? static_cast<size_t>(Samples(loop)) : 0;
}

bool NoteFrequency(const std::string& note, float& hz) {
    // Semitones above C, because octave numbers change at C and not at A.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2) return false;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    bool negative = i < note.size() && note[i] == '-';
    if (negative) ++i;
    // Exactly one character must be left for the octave, so "C#" and "C10" both fail. hz is
    // written only on success.
    if (i >= note.size() || note.size() - i > 1) return false;  // octaves -1..9
    if (!std::isdigit(static_cast<unsigned char>(note[i]))) return false;
    int octave = note[i] - '0';
    if (negative) {
        if (octave != 1) return false;
        octave = -1;
    }
    // A4 is 5 * 12 + 9 = 69, giving 440 Hz. An accidental may cross the octave: "Cb4" is 59, the
    // same as B3.
    int midi = (octave + 1) * 12 + semitone;
    hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
    return true;
}

std::vector<int16_t> Synthesize(const SynthClip& clip) {
    if (clip.layers.empty()) {
        LogWarning("sound '" + clip.name + "' has no layers; it is silent");
        return {};
    }
    // All layers are measured first, because the mix must reach the end of the longest one before
    // any is rendered.
    std::vector<Layer> layers;
    std::vector<Shape> shapes;
    int64_t total = 0;
    for (size_t i = 0; i < clip.layers.size(); ++i) {
        layers.push_back(
            Check(clip.layers[i], "sound '" + clip.name + "' layer " + std::to_string(i)));
        shapes.push_back(ShapeOf(layers.back(), Samples(layers.back().length)));
        total = std::max(total, shapes.back().end());
    }
    std::vector<float> mix(static_cast<size_t>(total), 0.0f);
    // Layers simply add up and may pass 1.0 in the float mix; Finish limits the sum.
    for (size_t i = 0; i < layers.size(); ++i)
        Render(layers[i], shapes[i], layers[i].freq, layers[i].freqEnd, Seed(clip.name, i), mix, 0,
               false);
    return Finish(mix, Checker("sound '" + clip.name + "'")(clip.volume, 0, 16, 1, "volume"));
}

std::vector<int16_t> Synthesize(const MusicClip& music) {
    const std::string where = "music '" + music.name + "'";
    Checker check(where);
    std::vector<double> steps;  // seconds per entry, per track
    const double loop = MusicLoop(music, false, &steps);
    // MusicLoop has already logged why there is nothing to play.
    if (loop <= 0) return {};
    const int64_t total = Samples(loop);
    std::vector<float> mix(static_cast<size_t>(total), 0.0f);
    for (size_t t = 0; t < music.tracks.size(); ++t) {
        const MusicTrack& track = music.tracks[t];
        if (track.notes.empty()) continue;
        std::string at = where + " track " + std::to_string(t);
        Layer inst = Check(track.instrument, at);
        std::vector<NoteEvent> events = ParseNotes(track, at);
        const double step = steps[t];
        const double length = step * static_cast<double>(track.notes.size());
        // A shorter track repeats through the loop.
        for (uint64_t r = 0; Samples(static_cast<double>(r) * length) < total; ++r) {
            for (size_t k = 0; k < events.size(); ++k) {
                const NoteEvent& e = events[k];
                double start = static_cast<double>(r) * length + static_cast<double>(e.step) * step;
                int64_t from = Samples(start);
                if (from >= total) break;
                // Rounding both ends, not the duration, stops errors adding up: steps of 100.4
                // samples start at 0, 100, 201 and 301, so they hold for 100, 101 and 100.
                int64_t hold = Samples(start + static_cast<double>(e.steps) * step) - from;
                // Pitch comes from the note and the hold from its steps, so the instrument's own
                // freq, freqEnd and length have no effect here. Tails past the loop's end wrap to
                // its start, which keeps the seam smooth.
                Render(inst, ShapeOf(inst, hold), e.hz, e.hz, Seed(music.name, t, r, k), mix, from,
                       true);
            }
        }
    }
    return Finish(mix, check(music.volume, 0, 16, 0.8, "volume"));
}

}  // namespace sf
