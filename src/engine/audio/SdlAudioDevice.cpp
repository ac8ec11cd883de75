/*
 * Plays clips through SDL2_mixer, with voice ids that go stale by themselves. Upload doubles mono
 * samples into stereo frames and wraps them in a mixer chunk; play picks an idle channel, starts
 * the chunk there and returns an id made of the channel and its start count. The other voice calls
 * decode that id first and do nothing once the channel has been started again for another sound.
 * The mixer is shared by the whole process, so one device at a time may hold it.
 */
#include "engine/audio/SdlAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.hpp"

namespace sf {
namespace {

constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;  // a voice id keeps the channel in its low 8 bits
constexpr int kChannelBits = 8;
// The largest count that still fits above the channel bits of a positive int: (2147483647 >> 8) -
// 1 = 8388606.
constexpr int kMaxGeneration = (std::numeric_limits<int>::max() >> kChannelBits) - 1;

bool gOpen = false;  // the mixer is one per process

}  // namespace

SdlAudioDevice::SdlAudioDevice(int channels) : generations_(static_cast<size_t>(channels), 0) {}

// The order matters: channels are halted before their chunks are freed, and the sample buffers go
// after the chunks that point into them. The flag is cleared last, after which a new device can be
// opened.
SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& c : clips_)
        if (c->chunk) Mix_FreeChunk(c->chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

int SdlAudioDevice::MixerVolume(float volume) {
    if (!(volume > 0)) return 0;  // also NaN
    // A volume of 0.5 gives 64 of the mixer's 128; anything above 1 is held at 128.
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

uint32_t SdlAudioDevice::upload(const std::string& name, std::vector<int16_t> samples) {
    auto clip = std::make_unique<Clip>();
    clip->name = name;
    // Each mono sample becomes 4 bytes (two channels of 2 bytes), so this bound keeps the byte
    // count within Uint32.
    constexpr size_t kMaxSamples = std::numeric_limits<Uint32>::max() / 4;
    if (samples.size() > kMaxSamples) {
        LogError("audio: clip '" + name + "' is too long for the mixer; it is silent");
        samples.clear();
    }
    clip->frames.resize(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        clip->frames[2 * i] = clip->frames[2 * i + 1] = samples[i];
    if (!clip->frames.empty()) {
        auto bytes = static_cast<Uint32>(clip->frames.size() * sizeof(int16_t));
        // The mixer does not copy this memory, so the frames must not be resized while the chunk
        // exists.
        clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->frames.data()), bytes);
        if (!clip->chunk)
            LogError("audio: clip '" + name + "' could not be loaded: " + Mix_GetError());
    }
    // A silent or failed clip is stored as well, without a chunk, so that ids go on matching
    // positions in the list.
    clips_.push_back(std::move(clip));
    return static_cast<uint32_t>(clips_.size());
}

// Returns an idle channel, or -1. When all are busy the channel count is doubled up to the limit
// (32, 64, 128, 256), and the first new channel has the old count as its index.
int SdlAudioDevice::freeChannel() {
    int count = static_cast<int>(generations_.size());
    for (int ch = 0; ch < count; ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (count >= kMaxChannels) return -1;
    int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    if (grown <= count) return -1;
    generations_.resize(static_cast<size_t>(grown), 0);
    LogInfo("audio: mixer channels raised to " + std::to_string(grown));
    return count;
}

int SdlAudioDevice::play(uint32_t clip, float volume, bool loop) {
    if (clip == 0 || clip > clips_.size()) {
        LogWarning("audio: no clip " + std::to_string(clip) + " to play");
        return 0;
    }
    Mix_Chunk* chunk = clips_[clip - 1]->chunk;
    if (!chunk) return 0;  // silent clip
    int ch = freeChannel();
    if (ch < 0) {
        LogWarning("audio: every mixer channel is busy; '" + clips_[clip - 1]->name +
                   "' was dropped");
        return 0;
    }
    // Volume first: the channel must not mix a buffer at its previous voice's volume.
    Mix_Volume(ch, MixerVolume(volume));
    // The loop argument counts repeats: -1 repeats without end, 0 plays once.
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        LogWarning("audio: '" + clips_[clip - 1]->name + "' could not start: " + Mix_GetError());
        return 0;
    }
    int& gen = generations_[static_cast<size_t>(ch)];
    // The count wraps to 1, not 0, so an id is never 0, which means failure to callers.
    gen = gen >= kMaxGeneration ? 1 : gen + 1;
    // The third start on channel 5 gives 3 * 256 + 5 = 773.
    return (gen << kChannelBits) | ch;
}

int SdlAudioDevice::channelOf(int voice) const {
    if (voice <= 0) return -1;
    int ch = voice & ((1 << kChannelBits) - 1);
    int gen = voice >> kChannelBits;
    if (ch >= static_cast<int>(generations_.size())) return -1;
    // For 773 this compares 3 with the count of channel 5. After a fourth start there the id no
    // longer matches, so its old holder cannot stop or change the new sound.
    return generations_[static_cast<size_t>(ch)] == gen ? ch : -1;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    int ch = channelOf(voice);
    if (ch >= 0 && Mix_Playing(ch)) Mix_Volume(ch, MixerVolume(volume));
}

void SdlAudioDevice::stop(int voice) {
    int ch = channelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

bool SdlAudioDevice::playing(int voice) const {
    int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() {
    if (gOpen) {
        LogError("audio: the mixer is open already; sound stays with the first device");
        return nullptr;
    }
    // Subsystems are counted: this start is undone by the device's destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("audio: no audio system (") + SDL_GetError() + "); sound is off");
        return nullptr;
    }
    // No format changes allowed: SDL converts for the hardware, our clips stay 44100 Hz.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        LogWarning(std::string("audio: no audio device (") + Mix_GetError() + "); sound is off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int channels = Mix_AllocateChannels(kChannels);
    if (channels < kChannels) {
        LogWarning("audio: the mixer gave " + std::to_string(channels) + " channels; sound is off");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Set only once every step has succeeded; the failures above undo what they had started, so a
    // later call may try again.
    gOpen = true;
    return std::unique_ptr<AudioDevice>(new SdlAudioDevice(channels));
}

}  // namespace sf
