/*
 * Turns play requests on scene objects into device voices and keeps track of them until they end.
 * A player joins the audio system when its object becomes active and leaves it when the object
 * goes inactive or the player is destroyed. Each frame UpdateAudio moves the device clock first
 * and then the registered players, which drop ended voices, count down delayed starts and retry a
 * clip still being made. A player has at most one main voice, which play restarts, and one-shot
 * voices that run beside it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace sf {

SoundPlayer::~SoundPlayer() {
    stopAll();
    leaveAudio();
}

void SoundPlayer::leaveAudio() {
    if (registered_) registered_->removePlayer(this);
}

Audio* SoundPlayer::audio() const {
    // Not yet attached: no world to ask.
    if (!owner()) return nullptr;
    return world().hasAudio() ? &world().audio() : nullptr;
}

float SoundPlayer::voiceVolume(float scale) const {
    return mute ? 0.0f : volume * scale;
}

// Returns true when the object is inactive and the caller must not play.
bool SoundPlayer::warnInactive(const char* what) {
    if (gameObject().activeInHierarchy()) return false;
    // Once per player: a behaviour that keeps trying would fill the log.
    if (!warnedInactive_)
        LogWarning(std::string(what) + " on inactive object '" + gameObject().path() +
                   "' was not played");
    warnedInactive_ = true;
    return true;
}

void SoundPlayer::play() {
    Audio* a = audio();
    if (!a) return;
    // Comes before the checks, so a call that then plays nothing still ends the main voice and
    // cancels a pending delay or wait.
    stop();
    if (!clip || warnInactive("sound")) return;
    start(*a);
}

// Reached from play, and again from update each frame while the clip is pending; waiting_ is
// rewritten on each try, so the retries end when the clip is ready or unknown.
void SoundPlayer::start(Audio& a) {
    bool pending = false;
    uint32_t dev = a.deviceClip(clip.id, &pending);
    waiting_ = pending;  // music still being made: it starts when it is ready
    if (pending) return;
    if (dev == 0) {
        LogWarning("sound player on '" + gameObject().path() + "' has an unknown clip " +
                   std::to_string(clip.id));
        return;
    }
    // An id of 0 means no voice started, and nothing is recorded.
    if (int id = a.device().play(dev, voiceVolume(1.0f), loop)) voices_.push_back({id, 1.0f, true});
}

// Ends the main voice and cancels any start still to come; one-shots play on.
void SoundPlayer::stop() {
    delay_ = -1;
    waiting_ = false;
    Audio* a = audio();
    if (!a) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->main) {
            a->device().stop(it->id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundPlayer::playDelayed(float seconds) {
    if (!audio()) return;
    // Zero, negative and NaN delays all start at once.
    if (!(seconds > 0)) {
        play();
        return;
    }
    if (warnInactive("sound")) return;
    // The main voice plays on until the delayed start restarts it.
    delay_ = seconds;
}

void SoundPlayer::playOneShot(ClipRef c, float volumeScale) {
    Audio* a = audio();
    if (!a || !c || warnInactive("sound")) return;
    uint32_t dev = a->deviceClip(c.id);
    if (dev == 0) {
        LogWarning("one-shot on '" + gameObject().path() + "' has an unknown clip " +
                   std::to_string(c.id));
        return;
    }
    // The scale is kept with the voice so later volume changes can be applied to it: player volume
    // 0.5 and scale 0.8 give 0.4.
    if (int id = a->device().play(dev, voiceVolume(volumeScale), false))
        voices_.push_back({id, volumeScale, false});
}

bool SoundPlayer::isPlaying() const {
    // A start that is delayed or waiting for samples counts as playing; one-shots do not.
    if (delay_ >= 0 || waiting_) return true;
    Audio* a = audio();
    if (!a) return false;
    return std::any_of(voices_.begin(), voices_.end(),
                       [a](const Voice& v) { return v.main && a->device().playing(v.id); });
}

void SoundPlayer::setVolume(float v) {
    volume = v;
    applyVolumes();
}

void SoundPlayer::setMute(bool m) {
    mute = m;
    applyVolumes();
}

void SoundPlayer::applyVolumes() {
    Audio* a = audio();
    if (!a) return;
    for (const Voice& v : voices_)
        a->device().setVolume(v.id, voiceVolume(v.scale));
}

void SoundPlayer::update(float unscaledDt) {
    Audio* a = audio();
    if (!a) return;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [a](const Voice& v) { return !a->device().playing(v.id); }),
                  voices_.end());
    // Catches a player whose playOnStart was set after its object had become active; startedOnce_
    // is shared with onActiveChanged, so the automatic start happens once.
    if (playOnStart && !startedOnce_ && gameObject().activeInHierarchy()) {
        startedOnce_ = true;
        play();
    }
    if (delay_ >= 0) {
        delay_ -= unscaledDt;
        // play resets delay_ to -1 through stop, so this fires once. A delay of 0.05 with steps of
        // 0.02 leaves 0.03, 0.01, then -0.01, and starts on the third frame.
        if (delay_ <= 0) play();
    }
    if (waiting_ && clip) start(*a);
}

// Unlike stop, this ends one-shots too.
void SoundPlayer::stopAll() {
    delay_ = -1;
    waiting_ = false;
    Audio* a = audio();
    if (a)
        for (const Voice& v : voices_)
            a->device().stop(v.id);
    voices_.clear();
}

void SoundPlayer::onActiveChanged(bool active) {
    if (!active) {
        stopAll();
        leaveAudio();
        return;
    }
    // A player that is already registered must not be added again, or it would be updated twice a
    // frame.
    if (!registered_)
        if (Audio* a = audio()) a->addPlayer(this);
    if (playOnStart && !startedOnce_) {
        startedOnce_ = true;
        play();
    }
}

void UpdateAudio(World& world, float unscaledDt) {
    if (!world.hasAudio()) return;
    // The clock goes first so that voices ending in this frame are dropped by their players in the
    // same frame.
    world.audio().device().update(unscaledDt);
    world.audio().updatePlayers(unscaledDt);
}

void Audio::addPlayer(SoundPlayer* p) {
    p->registered_ = this;
    p->slot_ = players_.size();
    players_.push_back(p);
}

void Audio::removePlayer(SoundPlayer* p) {
    if (p->slot_ < players_.size() && players_[p->slot_] == p) {
        // Leaves a hole instead of erasing, because this can run inside updatePlayers, where
        // shifting the list would make the loop skip a player.
        players_[p->slot_] = nullptr;
        ++emptySlots_;
    }
    p->registered_ = nullptr;
}

void Audio::updatePlayers(float unscaledDt) {
    // Players that join during the loop are updated from the next frame on.
    const size_t n = players_.size();
    // Goes by index and reads the list afresh each time, since a player joining during an update
    // may move its storage.
    for (size_t i = 0; i < n; ++i)
        if (SoundPlayer* p = players_[i]) p->update(unscaledDt);
    if (emptySlots_ == 0) return;
    size_t out = 0;
    for (SoundPlayer* p : players_)
        if (p) {
            // Slots must follow the move, as removePlayer finds a player by its slot: in [A, hole,
            // C], C goes from slot 2 to 1.
            p->slot_ = out;
            players_[out++] = p;
        }
    players_.resize(out);
    emptySlots_ = 0;
}

void SoundPlayer::Describe(TypeBuilder<SoundPlayer>& t) {
    t.field("clip", &SoundPlayer::clip, "a clip of the sound catalogue (null: none)")
        .field("volume", &SoundPlayer::volume, "0..1")
        .field("mute", &SoundPlayer::mute)
        .field("loop", &SoundPlayer::loop)
        .field("playOnStart", &SoundPlayer::playOnStart,
               "plays when the object first becomes active");
}

}  // namespace sf
