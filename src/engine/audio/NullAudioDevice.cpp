/*
 * Simulates playback with a clock instead of sound. Uploading keeps just a clip's name and length;
 * play turns that length into seconds left, and update counts them down and drops voices that
 * reach zero. Clip ids are 1-based positions in the name and length lists, which therefore grow
 * together.
 */
#include <algorithm>
#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"

namespace sf {

NullAudioDevice::NullAudioDevice() {
    // Room enough that playing never allocates.
    played.reserve(kPlayedKept);
    voices_.reserve(64);
}

uint32_t NullAudioDevice::upload(const std::string& name, std::vector<int16_t> samples) {
    names_.push_back(name);
    lengths_.push_back(samples.size());
    return static_cast<uint32_t>(names_.size());
}

uint32_t NullAudioDevice::uploadLength(const std::string& name, size_t frames) {
    names_.push_back(name);
    lengths_.push_back(frames);
    return static_cast<uint32_t>(names_.size());
}

int NullAudioDevice::play(uint32_t clip, float volume, bool loop) {
    if (clip == 0 || clip > names_.size()) {
        LogWarning("null audio: no clip " + std::to_string(clip) + " to play");
        return 0;
    }
    // The record keeps its storage: the oldest half goes when it is full.
    if (played.size() >= kPlayedKept)
        played.erase(played.begin(), played.begin() + static_cast<long>(kPlayedKept / 2));
    // The entry holds a view of the name, not a copy; growing a deque at its end leaves the stored
    // strings where they are.
    played.push_back({names_[clip - 1], volume, loop});
    int id = next_++;
    // Length in seconds: 22050 samples / 44100 = 0.5.
    voices_.push_back({id, loop, static_cast<double>(lengths_[clip - 1]) / kSampleRate, volume});
    return id;
}

const NullAudioDevice::Voice* NullAudioDevice::find(int voice) const {
    // Binary search works because play appends rising ids and erasing keeps their order.
    auto it = std::lower_bound(voices_.begin(), voices_.end(), voice,
                               [](const Voice& v, int id) { return v.id < id; });
    return it != voices_.end() && it->id == voice ? &*it : nullptr;
}

void NullAudioDevice::setVolume(int voice, float volume) {
    if (const Voice* v = find(voice)) const_cast<Voice*>(v)->volume = volume;
}

void NullAudioDevice::stop(int voice) {
    if (const Voice* v = find(voice)) voices_.erase(voices_.begin() + (v - voices_.data()));
}

bool NullAudioDevice::playing(int voice) const {
    const Voice* v = find(voice);
    return v && (v->loop || v->left > 0);
}

float NullAudioDevice::volume(int voice) const {
    return playing(voice) ? find(voice)->volume : -1.0f;
}

void NullAudioDevice::update(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    for (Voice& v : voices_)
        if (!v.loop) v.left -= static_cast<double>(dt);
    // Looping voices stay until stop is called, as their time left is never reduced.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return !v.loop && v.left <= 0; }),
                  voices_.end());
}

}  // namespace sf
