// Sound: clips synthesised from small parameter sets when first needed (or ahead, on a
// background thread) and kept in a disk cache, players on scene objects, and a device back
// end (SDL2_mixer, or a null one that only records what would play and needs no samples).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Types.hpp"

namespace sf {

class World;
class SoundPlayer;

// One voice of a synthesised clip: an oscillator or noise through an envelope, with an
// optional pitch slide and a low-pass filter.
struct SynthLayer {
    enum Wave { Sine, Square, Triangle, Saw, Noise } wave = Sine;
    float freq = 440;       // Hz at the start
    float freqEnd = 440;    // Hz at the end (exponential slide)
    float attack = 0.005f;  // seconds
    float decay = 0.1f;     // seconds from peak to sustain
    float sustain = 0.0f;   // level 0..1
    float release = 0.05f;  // seconds
    float length = 0.2f;    // seconds before release starts
    float gain = 1.0f;
    float lowpass = 0;                      // cut-off Hz; 0: none
    float delay = 0;                        // seconds of silence before this layer
    float vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
};

// A clip made of layers, or a note pattern (music): each note is a layer at a pitch.
struct SynthClip {
    std::string name;
    std::vector<SynthLayer> layers;
    float volume = 1.0f;
};

// A music loop written as note patterns: tracks of notes on a beat grid.
struct MusicTrack {
    SynthLayer instrument;           // freq/freqEnd ignored: notes set them
    std::vector<std::string> notes;  // "C4", "D#5", "-" (rest), "." (hold previous)
    float stepBeats = 0.5f;          // one entry lasts this many beats
};
struct MusicClip {
    std::string name;
    float bpm = 120;
    std::vector<MusicTrack> tracks;
    float volume = 0.8f;
};

constexpr int kSampleRate = 44100;

// Renders a clip to mono 16-bit samples at kSampleRate. Deterministic.
std::vector<int16_t> Synthesize(const SynthClip& clip);
std::vector<int16_t> Synthesize(const MusicClip& music);
// How many samples Synthesize gives, worked out from the parameters alone.
size_t SynthesizedLength(const SynthClip& clip);
size_t SynthesizedLength(const MusicClip& music);
// Changes whenever the synthesiser would render any clip differently (cached clips made by
// another version are not used).
constexpr int kSynthVersion = 1;
// Frequency of a note name ("A4" = 440 Hz, "F#3", "Bb5"); false when it names no note.
bool NoteFrequency(const std::string& note, float& hz);

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual uint32_t upload(const std::string& name, std::vector<int16_t> samples) = 0;
    // A device that plays nothing needs only how long each clip lasts.
    virtual bool needsSamples() const { return true; }
    virtual uint32_t uploadLength(const std::string& name, size_t frames) {
        return upload(name, std::vector<int16_t>(frames));
    }
    // Starts a voice; returns its id (0 when none could start).
    virtual int play(uint32_t clip, float volume, bool loop) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual bool playing(int voice) const = 0;
    // Advances the device's own clock (the null device ends voices by clip length).
    virtual void update(float /*dt*/) {}
};

// Plays nothing; keeps a record of what was played, for tests and headless runs.
class NullAudioDevice : public AudioDevice {
  public:
    NullAudioDevice();
    struct Played {
        std::string_view clip;  // the clip's name, kept by the device
        float volume;
        bool loop;
    };
    uint32_t upload(const std::string& name, std::vector<int16_t> samples) override;
    bool needsSamples() const override { return false; }
    uint32_t uploadLength(const std::string& name, size_t frames) override;
    int play(uint32_t clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;
    bool playing(int voice) const override;
    void update(float dt) override;
    // Current volume of a live voice (-1 when it is not playing).
    float volume(int voice) const;
    // The latest plays, oldest first; a long run keeps the last kPlayedKept of them.
    std::vector<Played> played;
    static constexpr size_t kPlayedKept = 4096;

  private:
    struct Voice {
        int id;
        bool loop;
        double left;  // seconds still to play
        float volume;
    };
    const Voice* find(int voice) const;
    std::deque<std::string> names_;  // never moved: the record points into it
    std::vector<size_t> lengths_;
    std::vector<Voice> voices_;  // live ones, by id
    int next_ = 1;
};

// The clip library and the device. Clips are named; data refers to them by name. A clip's
// samples are made the first time it plays (an effect: at once; music: in the background,
// the player starting when they are ready), or ahead of time by prefetch(); they come from
// the disk cache when it holds them. A device that needs no samples never gets any made.
// It must outlive every world whose sound players use it.
class Audio {
  public:
    explicit Audio(std::unique_ptr<AudioDevice> device);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    AudioDevice& device() { return *device_; }
    uint32_t addClip(const SynthClip& c);
    uint32_t addMusic(const MusicClip& m);
    uint32_t addRaw(const std::string& name, std::vector<int16_t> samples);
    uint32_t clipId(const std::string& name) const;  // 0 when unknown
    const std::string& clipName(uint32_t id) const;
    float clipLength(uint32_t id) const;  // seconds
    // The device's clip, its samples made first if need be. Music being made in the
    // background is not waited for: 0 with `pending` set until it is ready.
    uint32_t deviceClip(uint32_t id, bool* pending = nullptr);
    // Where made clips are kept between runs (empty: nowhere).
    void setCacheDir(const std::string& dir);
    // Starts making every clip's samples on a background thread, music first.
    void prefetch();
    // Counts, for tests and benchmarks: clips synthesised, and read back from the cache.
    struct Counts {
        int synthesised = 0, cached = 0;
    };
    Counts counts() const;
    // Advances every registered sound player (those on active objects) by one frame.
    void updatePlayers(float unscaledDt);
    size_t playerCount() const { return players_.size() - emptySlots_; }

  private:
    friend class SoundPlayer;
    struct Library;
    void addPlayer(SoundPlayer* p);
    void removePlayer(SoundPlayer* p);

    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<Library> lib_;
    // In the order they became active; a player that goes leaves a hole, closed after the
    // next update.
    std::vector<SoundPlayer*> players_;
    size_t emptySlots_ = 0;
};

// A sound player on a scene object. `playOnStart` plays when the object first becomes
// active (or, for a player set up after that, at its first update).
class SoundPlayer : public Component {
  public:
    ClipRef clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnStart = false;

    SoundPlayer() { voices_.reserve(16); }  // made with its scene: playing never allocates
    ~SoundPlayer() override;
    const char* kindName() const override { return "SoundPlayer"; }
    static void Describe(TypeBuilder<SoundPlayer>& t);
    void play();
    void stop();
    // Starts after `seconds` of unscaled time.
    void playDelayed(float seconds);
    // Plays a clip once, at `volumeScale` times the player's volume, alongside others.
    void playOneShot(ClipRef c, float volumeScale = 1.0f);
    bool isPlaying() const;
    void setVolume(float v);
    void setMute(bool m);
    // Advances delayed starts and forgets finished voices (the engine calls it each frame).
    void update(float unscaledDt);
    void onActiveChanged(bool active) override;

  private:
    friend class Audio;
    Audio* audio() const;
    void applyVolumes();
    void stopAll();
    void leaveAudio();
    void start(Audio& a);
    bool warnInactive(const char* what);
    float voiceVolume(float scale) const;
    struct Voice {
        int id;
        float scale;
        bool main;
    };
    std::vector<Voice> voices_;
    float delay_ = -1;
    bool waiting_ = false;  // the main voice starts when its clip's samples are ready
    bool startedOnce_ = false;
    bool warnedInactive_ = false;
    Audio* registered_ = nullptr;  // the audio system updating this player
    size_t slot_ = 0;
};

// Advances the device clock and every sound player on an active object by one frame of
// unscaled time. Players register with the audio system as their objects become active and
// leave it when they stop being active, so nothing looks for them.
void UpdateAudio(World& world, float unscaledDt);

}  // namespace sf
