// Plays a clip each time its object is shown (a blast's boom, a burst's crack).
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class SoundOnShow : public Behaviour {
  public:
    Ref<SoundPlayer> source;
    ClipRef Clip;
    float volume = 1;

    void OnEnable() override {
        if (!source)
            if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
        if (SoundPlayer* s = source.get()) s->playOneShot(Clip, volume);
    }
    static void Describe(TypeBuilder<SoundOnShow>& t) {
        t.field("source", &SoundOnShow::source)
            .field("Clip", &SoundOnShow::Clip, "played when the object is shown")
            .field("volume", &SoundOnShow::volume);
    }
};

}  // namespace game
