/*
 * Raises the player's volume a little each frame while Music is set, with t as the progress.
 */
#include "audio/Sound.hpp"

#include "engine/core/World.hpp"

namespace game {

void Sound::OnStart() {
    gManag = GameManager::instance(world());
    Manager = gManag ? &gManag->gameObject() : nullptr;
}

void Sound::FrameTick() {
    if (!Music || t >= 0.7f) return;
    // The player gets the volume worked out on the previous frame, so the first frame applies the
    // starting value, 0 by default.
    if (SoundPlayer* p = source.get()) p->setVolume(volume * 0.4f);
    t += world().clock().frameDelta * 0.4f;
    volume = Clamp(t, 0.0f, 1.0f);
}

void Sound::Describe(TypeBuilder<Sound>& b) {
    b.field("source", &Sound::source, "the music player to fade in")
        .field("Music", &Sound::Music, "fade this player")
        .field("t", &Sound::t, "fade progress")
        .field("volume", &Sound::volume);
}
}  // namespace game
