// A damage zone: hurts the fighters it touches in bursts, once per pause, then re-arms.
#pragma once

#include "engine/audio/Audio.hpp"
#include "state/GameManager.hpp"

namespace game {

using namespace sf;

class ColisionAera : public Behaviour {
  public:
    float DAMAGE = 0;
    // Ticks left in the pause; above 0 the zone refuses touches.
    int32_t time = 0;
    int32_t DefaultTime = 30;
    // Leaving both false hurts either side.
    bool ContactBlue = false, ContactRed = false;
    bool perceInvicible = false;
    bool RemoveCollider = false;
    bool Sound = false;
    Ref<SoundPlayer> source;
    ClipRef ColSound1, ColSound2, ColSound3;
    Ref<GameManager> GameManag;

    // Both hooks call arm, which skips references already found.
    void OnStart() override { arm(); }
    void OnEnable() override { arm(); }
    void PhysicsTick() override;
    void OverlapBegin(const Overlap& o) override;
    void ContactBegin(const Contact& c) override;
    void enabscript();
    static void Describe(TypeBuilder<ColisionAera>& t);

  private:
    void arm();
    bool accepts(int layer, bool overlap) const;
    // The part's direct parent must carry the CharHP, or no life is taken.
    void hurt(GameObject* part, const std::string& tag);
    // Switches the colliders on this object only, not those on its children.
    void setColliders(bool on);
};

}  // namespace game
