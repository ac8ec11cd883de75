/*
 * Registers named clips and delivers their samples to the audio device when they are first needed.
 * Adding a clip records its parameters and length; deviceClip later makes and uploads it, and
 * prefetch lets a worker thread make samples ahead of time. A clip that needs making goes from
 * Waiting through Making and Made to Uploaded, and once it is listed those changes happen under
 * the Library's mutex. The worker only loads, synthesises and stores samples; uploads stay on the
 * calling thread.
 */
#include "engine/audio/Audio.hpp"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/audio/ClipCache.hpp"
#include "engine/core/Log.hpp"

namespace sf {

namespace {

// A clip's parameters, all of them, as the cache's key: the same key, the same samples.
void Describe(std::ostream& o, const SynthLayer& l) {
    // The separators keep neighbouring numbers apart: 1 then 23 must not read like 12 then 3. A
    // parameter that changes the sound has to be written here, or the cache would return samples
    // made for its old value.
    o << l.wave << ',' << l.freq << ',' << l.freqEnd << ',' << l.attack << ',' << l.decay << ','
      << l.sustain << ',' << l.release << ',' << l.length << ',' << l.gain << ',' << l.lowpass
      << ',' << l.delay << ',' << l.vibratoHz << ',' << l.vibratoDepth << ';';
}
// Starts each key, so a new synth version or sample rate stops older cache entries from matching.
std::string Header() {
    return "stickfray synth " + std::to_string(kSynthVersion) + " rate " +
           std::to_string(kSampleRate) + "\n";
}
std::string KeyOf(const SynthClip& c) {
    std::ostringstream o;
    // Nine significant digits tell any two floats apart. With the stream's default of six,
    // 440.0001 and 440.0002 would both print as 440 and share a key.
    o.precision(9);
    o << Header() << "clip:" << c.name << ':' << c.volume << ':';
    for (const SynthLayer& l : c.layers)
        Describe(o, l);
    return o.str();
}
std::string KeyOf(const MusicClip& m) {
    std::ostringstream o;
    o.precision(9);
    o << Header() << "music:" << m.name << ':' << m.bpm << ':' << m.volume << ':';
    for (const MusicTrack& t : m.tracks) {
        Describe(o, t.instrument);
        o << t.stepBeats << ':';
        for (const std::string& n : t.notes)
            o << n << ' ';
        o << '|';
    }
    return o.str();
}

}  // namespace

// Clips are held by pointer and never removed, so a Clip* or Clip& stays valid after the mutex is
// released, even when the vector grows. An id is the position plus one, which leaves 0 to mean no
// clip.
struct Audio::Library {
    struct Clip {
        enum Kind { Raw, Effect, Music };
        std::string name;
        Kind kind = Raw;
        SynthClip synth;
        MusicClip music;
        // Known from registration, before any samples exist, so clipLength never has to wait for
        // synthesis.
        size_t frames = 0;
        // Stays empty for Raw clips, which arrive with their samples and never go through make().
        std::string key;
        uint32_t device = 0;  // on the device (game thread only)
        // Shared with the worker, under `mutex`.
        enum State { Waiting, Making, Made, Uploaded } state = Waiting;
        std::vector<int16_t> samples;
    };
    std::vector<std::unique_ptr<Clip>> clips;  // by id - 1
    std::map<std::string, uint32_t> byName;
    ClipCache cache;
    std::mutex mutex;
    // Signals two things: new work for the worker and a finished clip for deviceClip. Both wait on
    // it, so it is notified with notify_all; waking just one could wake the wrong one.
    std::condition_variable made;
    // An id may be queued twice or be made elsewhere meanwhile; work() skips any clip that is no
    // longer Waiting.
    std::deque<uint32_t> queue;  // for the worker
    std::thread worker;
    bool stopping = false;
    Counts counts;

    Clip* at(uint32_t id) {
        std::lock_guard<std::mutex> lock(mutex);
        return id >= 1 && id <= clips.size() ? clips[id - 1].get() : nullptr;
    }

    // The samples of a clip, from the cache or made now (no lock held).
    std::vector<int16_t> make(const Clip& c) {
        // The caller must have set the clip to Making under the mutex first, which keeps the other
        // thread from making it too.
        std::vector<int16_t> s;
        if (cache.load(c.key, c.frames, s)) {
            std::lock_guard<std::mutex> lock(mutex);
            ++counts.cached;
            return s;
        }
        s = c.kind == Clip::Music ? Synthesize(c.music) : Synthesize(c.synth);
        if (s.size() != c.frames) {  // the length every voice was timed by holds
            LogError("audio: clip '" + c.name + "' came out " + std::to_string(s.size()) +
                     " samples long, not " + std::to_string(c.frames));
            // Cuts the excess or pads with silence. This comes before the store, so the cache
            // receives the corrected length.
            s.resize(c.frames);
        }
        cache.store(c.key, s);
        std::lock_guard<std::mutex> lock(mutex);
        ++counts.synthesised;
        return s;
    }

    void work() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            made.wait(lock, [this] { return stopping || !queue.empty(); });
            // Whatever is still queued is dropped on shutdown; a clip already being made is
            // finished first.
            if (stopping) return;
            uint32_t id = queue.front();
            queue.pop_front();
            Clip& c = *clips[id - 1];
            if (c.state != Clip::Waiting) continue;
            c.state = Clip::Making;
            // Synthesis runs unlocked, so the game thread can go on looking up clips in the
            // meantime.
            lock.unlock();
            std::vector<int16_t> s = make(c);
            lock.lock();
            c.samples = std::move(s);
            c.state = Clip::Made;
            made.notify_all();
        }
    }

    uint32_t add(std::unique_ptr<Clip> clip, AudioDevice& device) {
        Clip& c = *clip;
        // No lock is needed yet, as the clip is not in the list and no other thread can see it.
        if (!device.needsSamples()) {
            // Nothing is ever heard: the device learns only how long the clip lasts.
            c.device = device.uploadLength(c.name, c.frames);
            c.samples.clear();
            c.state = Clip::Uploaded;
            if (c.device == 0) LogWarning("audio: the device refused clip '" + c.name + "'");
        }
        std::lock_guard<std::mutex> lock(mutex);
        // Moves only the pointer, so c still refers to the same clip below. The id is the size
        // after the push: the first clip gets 1.
        clips.push_back(std::move(clip));
        auto id = static_cast<uint32_t>(clips.size());
        byName[c.name] = id;
        return id;
    }

    // Both callers hold the mutex, so a new thread waits at its first lock until they release it.
    // The joinable test keeps it to one worker.
    void startWorker() {
        if (!worker.joinable()) worker = std::thread([this] { work(); });
    }

    ~Library() {
        {
            // Set under the mutex so the worker cannot miss it between testing its condition and
            // going to sleep. The lock ends before join(), since the worker needs it to wake and
            // return.
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        made.notify_all();
        if (worker.joinable()) worker.join();
    }
};

Audio::Audio(std::unique_ptr<AudioDevice> device)
    : device_(std::move(device)), lib_(std::make_unique<Library>()) {
    if (!device_) {
        LogWarning("audio: no device given, sound is off");
        device_ = std::make_unique<NullAudioDevice>();
    }
    players_.reserve(512);  // pooled objects shown in play join without allocating
}

Audio::~Audio() {
    lib_.reset();  // the worker stops before the device goes
}

uint32_t Audio::addClip(const SynthClip& c) {
    // addRaw meets the same condition and returns before registering anything: 0 for an empty
    // name, the first clip's id for a repeated one.
    if (c.name.empty() || clipId(c.name)) return addRaw(c.name, {});  // refused, with a word
    auto clip = std::make_unique<Library::Clip>();
    clip->name = c.name;
    clip->kind = Library::Clip::Effect;
    clip->synth = c;
    clip->frames = SynthesizedLength(c);
    clip->key = KeyOf(c);
    if (c.layers.empty()) LogWarning("sound '" + c.name + "' has no layers; it is silent");
    return lib_->add(std::move(clip), *device_);
}

uint32_t Audio::addMusic(const MusicClip& m) {
    if (m.name.empty() || clipId(m.name)) return addRaw(m.name, {});  // refused, with a word
    auto clip = std::make_unique<Library::Clip>();
    clip->name = m.name;
    clip->kind = Library::Clip::Music;
    clip->music = m;
    clip->frames = SynthesizedLength(m);
    clip->key = KeyOf(m);
    return lib_->add(std::move(clip), *device_);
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
    auto clip = std::make_unique<Library::Clip>();
    clip->name = name;
    clip->frames = samples.size();
    clip->samples = std::move(samples);
    // The samples are already here, so the clip skips the queue, the cache and synthesis.
    clip->state = Library::Clip::Made;
    return lib_->add(std::move(clip), *device_);
}

uint32_t Audio::clipId(const std::string& name) const {
    std::lock_guard<std::mutex> lock(lib_->mutex);
    auto it = lib_->byName.find(name);
    return it == lib_->byName.end() ? 0 : it->second;
}

const std::string& Audio::clipName(uint32_t id) const {
    static const std::string none;
    const Library::Clip* c = lib_->at(id);
    return c ? c->name : none;
}

float Audio::clipLength(uint32_t id) const {
    const Library::Clip* c = lib_->at(id);
    return c ? static_cast<float>(c->frames) / static_cast<float>(kSampleRate) : 0.0f;
}

// Returns 0 for an unknown id, a refused clip or music still being made; only the last sets
// *pending. Without `pending`, music is made or waited for like an effect. An effect still Waiting
// is made on this thread, then the loop comes round to find it Made and uploads it.
uint32_t Audio::deviceClip(uint32_t id, bool* pending) {
    if (pending) *pending = false;
    Library::Clip* c = lib_->at(id);
    if (!c) return 0;
    if (c->device) return c->device;  // set on this thread only
    Library& lib = *lib_;
    std::unique_lock<std::mutex> lock(lib.mutex);
    const bool background = c->kind == Library::Clip::Music && pending;
    for (;;) {
        if (c->state == Library::Clip::Made) {
            std::vector<int16_t> s = std::move(c->samples);
            // Marked before unlocking, as the samples have been moved out and the device call runs
            // without the lock.
            c->state = Library::Clip::Uploaded;
            lock.unlock();
            c->device = device_->upload(c->name, std::move(s));
            if (c->device == 0) LogWarning("audio: the device refused clip '" + c->name + "'");
            return c->device;
        }
        // Reached with device 0 when the device refused the clip, so the upload is not tried
        // again.
        if (c->state == Library::Clip::Uploaded) return c->device;
        if (background) {
            // Music is never waited for: the worker makes it, first in its queue.
            if (c->state == Library::Clip::Waiting) {
                // Repeated calls before the worker gets to it queue the id again, which is
                // harmless because work() skips the extras.
                lib.queue.push_front(id);
                lib.startWorker();
                lib.made.notify_all();
            }
            *pending = true;
            return 0;
        }
        if (c->state == Library::Clip::Making) {
            // A wake-up may concern another clip or new work, so the state is tested again from
            // the top.
            lib.made.wait(lock);
            continue;
        }
        c->state = Library::Clip::Making;  // made here, now
        lock.unlock();
        std::vector<int16_t> s = lib.make(*c);
        lock.lock();
        c->samples = std::move(s);
        c->state = Library::Clip::Made;
        lib.made.notify_all();
    }
}

// Call it before prefetch or deviceClip: clips already made are not looked up in the new folder.
void Audio::setCacheDir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(lib_->mutex);
    lib_->cache = ClipCache(dir);
}

void Audio::prefetch() {
    if (!device_->needsSamples()) return;
    std::lock_guard<std::mutex> lock(lib_->mutex);
    // Music is queued in the first pass and effects in the second. deviceClip can still put a
    // piece of music ahead of them all.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < lib_->clips.size(); ++i) {
            const Library::Clip& c = *lib_->clips[i];
            bool music = c.kind == Library::Clip::Music;
            if (c.state == Library::Clip::Waiting && c.kind != Library::Clip::Raw &&
                music == (pass == 0))
                lib_->queue.push_back(static_cast<uint32_t>(i + 1));
        }
    if (lib_->queue.empty()) return;
    lib_->startWorker();
    lib_->made.notify_all();
}

Audio::Counts Audio::counts() const {
    // The worker raises these counts too, so the copy is taken under the lock.
    std::lock_guard<std::mutex> lock(lib_->mutex);
    return lib_->counts;
}

}  // namespace sf
