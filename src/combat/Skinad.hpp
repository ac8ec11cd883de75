// A body part that takes its fighter's colour: the first fighter's, the second fighter's, or
// black on a survival opponent. The survival course and the end of a run hold and release
// these parts' bodies.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"
#include "state/GameManager.hpp"

namespace game {

class skinad : public Behaviour {
  public:
    bool Player1 = false;  // a part of the second (red) fighter
    bool AiPart = false;   // a part of a survival opponent
    Ref<SoundPlayer> source;
    Ref<GameObject> Manager;
    Ref<GameManager> gManag, SkinChoose;
    int32_t layer = 0;
    Ref<GameObject> Corps1, Corps2;

    void OnStart() override;
    static void Describe(TypeBuilder<skinad>& t);
};

// Holds (FreezeAll) or releases (None) the bodies of every skinad part, inactive ones too.
void SetSkinadConstraints(World& w, Constraints c);

}  // namespace game
