// A block that weapons break: each weapon contact takes 0.06 of its strength and darkens it;
// it hides when its strength is gone, and comes back whole when shown again. Breaking shows
// `Eclats` where it stood and plays `CoupCasse` (a scene unload hides it silently).
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace sf {
class Sprite;
}

namespace game {

using namespace sf;

class BlockDes : public Behaviour {
  public:
    float Hp = 1;
    Ref<Sprite> AppBlock;
    Ref<SoundPlayer> source;
    ClipRef CoupArme1, CoupArme2, CoupArme3;
    bool Block = false;      // play hit sounds
    Ref<GameObject> Eclats;  // splinters shown where it breaks
    ClipRef CoupCasse;       // sound of the break

    void OnStart() override;
    void OnDisable() override;
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<BlockDes>& t);
};

}  // namespace game
