// The SDL2_mixer back end: 44100 Hz stereo, one mixer channel per voice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"

struct Mix_Chunk;

namespace sf {

// Opens the default audio device; nullptr (with a logged message) when there is none, so the
// caller can fall back to the null device.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice();

// Made by CreateSdlAudioDevice, which opens the mixer first.
class SdlAudioDevice : public AudioDevice {
  public:
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    uint32_t upload(const std::string& name, std::vector<int16_t> samples) override;
    int play(uint32_t clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;
    bool playing(int voice) const override;

    // Mixer volume (0..128) for a volume of 0..1.
    static int MixerVolume(float volume);

  private:
    friend std::unique_ptr<AudioDevice> CreateSdlAudioDevice();
    explicit SdlAudioDevice(int channels);
    struct Clip {
        std::string name;
        std::vector<int16_t> frames;  // interleaved stereo; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    // The mixer channel of a live voice id, or -1.
    int channelOf(int voice) const;
    int freeChannel();

    std::vector<std::unique_ptr<Clip>> clips_;
    std::vector<int> generations_;  // per channel; bumped by every start
};

}  // namespace sf
