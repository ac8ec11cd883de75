#include "engine/audio/Audio.hpp"

#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/core/Log.hpp"

namespace sf {

namespace {

// Synthesis is deterministic, so clips are made once per process and copied after that
// (every engine a test starts would otherwise render the music again).
void Describe(std::ostream& o, const SynthLayer& l) {
    o << l.wave << ',' << l.freq << ',' << l.freqEnd << ',' << l.attack << ',' << l.decay << ','
      << l.sustain << ',' << l.release << ',' << l.length << ',' << l.gain << ',' << l.lowpass
      << ',' << l.delay << ',' << l.vibratoHz << ',' << l.vibratoDepth << ';';
}
std::string KeyOf(const SynthClip& c) {
    std::ostringstream o;
    o.precision(9);
    o << "clip:" << c.name << ':' << c.volume << ':';
    for (const SynthLayer& l : c.layers)
        Describe(o, l);
    return o.str();
}
std::string KeyOf(const MusicClip& m) {
    std::ostringstream o;
    o.precision(9);
    o << "music:" << m.name << ':' << m.bpm << ':' << m.volume << ':';
    for (const MusicTrack& t : m.tracks) {
        Describe(o, t.instrument);
        o << t.stepBeats << ':';
        for (const std::string& n : t.notes)
            o << n << ' ';
        o << '|';
    }
    return o.str();
}
template <class C>
std::vector<int16_t> Cached(const C& clip) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<int16_t>> cache;
    std::string key = KeyOf(clip);
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Synthesize(clip)).first;
    return it->second;
}

}  // namespace

Audio::Audio(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    if (!device_) {
        LogWarning("audio: no device given, sound is off");
        device_ = std::make_unique<NullAudioDevice>();
    }
}

uint32_t Audio::addClip(const SynthClip& c) {
    if (uint32_t known = clipId(c.name)) {
        LogWarning("audio: clip '" + c.name + "' is defined twice; keeping the first");
        return known;
    }
    return addRaw(c.name, Cached(c));
}

uint32_t Audio::addMusic(const MusicClip& m) {
    if (uint32_t known = clipId(m.name)) {
        LogWarning("audio: clip '" + m.name + "' is defined twice; keeping the first");
        return known;
    }
    return addRaw(m.name, Cached(m));
}

uint32_t Audio::addRaw(const std::string& name, std::vector<int16_t> samples) {
    if (name.empty()) {
        LogWarning("audio: a clip without a name was not added");
        return 0;
    }
    if (uint32_t known = clipId(name)) {
        LogWarning("audio: clip '" + name + "' is defined twice; keeping the first");
        return known;
    }
    float seconds = static_cast<float>(samples.size()) / static_cast<float>(kSampleRate);
    uint32_t dev = device_->upload(name, std::move(samples));
    if (dev == 0) LogWarning("audio: the device refused clip '" + name + "'");
    auto id = static_cast<uint32_t>(names_.size());
    names_.push_back(name);
    lengths_.push_back(seconds);
    deviceIds_.push_back(dev);
    byName_[name] = id;
    return id;
}

uint32_t Audio::clipId(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? 0 : it->second;
}

const std::string& Audio::clipName(uint32_t id) const {
    return id < names_.size() ? names_[id] : names_[0];
}

float Audio::clipLength(uint32_t id) const {
    return id < lengths_.size() ? lengths_[id] : 0.0f;
}

uint32_t Audio::deviceClip(uint32_t id) const {
    return id < deviceIds_.size() ? deviceIds_[id] : 0;
}

}  // namespace sf
