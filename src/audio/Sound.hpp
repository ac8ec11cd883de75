// Fades a music player in: from silence to just under 0.28 of full volume in about 1.75 s.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "state/GameManager.hpp"

namespace game {

class Sound : public Behaviour {
  public:
    Ref<SoundPlayer> source;
    bool Music = false;
    float t = 0;
    float volume = 0;
    Ref<GameManager> gManag;
    Ref<GameObject> Manager;

    void OnStart() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<Sound>& b);
};

}  // namespace game
