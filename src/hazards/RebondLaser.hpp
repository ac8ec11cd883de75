// A laser wall: it sounds whenever an arena surface or another laser wall strikes it.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;
class GameManager;

class rebondLaser : public Behaviour {
  public:
    Ref<SoundPlayer> source;
    ClipRef ColisionSound;
    Ref<GameManager> gManag;
    Ref<GameObject> Manager;

    void OnStart() override { takeReferences(); }
    void OnEnable() override { takeReferences(); }
    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<rebondLaser>& t);

  private:
    void takeReferences();
};

}  // namespace game
