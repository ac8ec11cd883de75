#include <string>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"

namespace sf {

uint32_t NullAudioDevice::upload(const std::string& name, std::vector<int16_t> samples) {
    names_.push_back(name);
    lengths_.push_back(samples.size());
    return static_cast<uint32_t>(names_.size());
}

int NullAudioDevice::play(uint32_t clip, float volume, bool loop) {
    if (clip == 0 || clip > names_.size()) {
        LogWarning("null audio: no clip " + std::to_string(clip) + " to play");
        return 0;
    }
    played.push_back({names_[clip - 1], volume, loop});
    int id = next_++;
    live_[id] = loop;
    state_[id] = {static_cast<double>(lengths_[clip - 1]) / kSampleRate, volume};
    return id;
}

void NullAudioDevice::setVolume(int voice, float volume) {
    auto it = state_.find(voice);
    if (it != state_.end()) it->second.volume = volume;
}

void NullAudioDevice::stop(int voice) {
    live_.erase(voice);
    state_.erase(voice);
}

bool NullAudioDevice::playing(int voice) const {
    auto it = live_.find(voice);
    return it != live_.end() && (it->second || state_.at(voice).left > 0);
}

float NullAudioDevice::volume(int voice) const {
    return playing(voice) ? state_.at(voice).volume : -1.0f;
}

void NullAudioDevice::update(float dt) {
    if (!(dt > 0)) return;
    for (auto it = live_.begin(); it != live_.end();) {
        Live& s = state_.at(it->first);
        if (!it->second) s.left -= static_cast<double>(dt);
        if (!it->second && s.left <= 0) {
            state_.erase(it->first);
            it = live_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sf
