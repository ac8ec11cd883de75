// The life of a survival opponent: at zero life it goes limp and pale and scores for the
// humans; two seconds later it is restored with a little more life, a drifted tint and now and
// then new proportions, and taken out of the scene until something calls Revive().
#pragma once

#include <vector>

#include "combat/Barre.hpp"
#include "combat/CharHP.hpp"
#include "fighter/Equilibre.hpp"
#include "fighter/Jambe.hpp"
#include "fighter/Pied.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/GameManager.hpp"

namespace game {

class UnitLife : public Behaviour {
  public:
    Ref<CharHP> Life;
    Ref<PlayerDirection> AiDir;
    std::vector<Ref<Pied>> pieds;
    std::vector<Ref<Jambe>> jambes;
    std::vector<Ref<Equilibre>> corps;  // the three lists are walked by this one's length
    float MaxHp = 0.2f;
    float HpProgression = 0.005f;
    int32_t Point = 1;     // points the next death scores
    int32_t NumDeath = 1;  // the first death makes it 2
    Ref<barre> Joueur1Data, Joueur2Data;
    Ref<GameManager> gManag;
    Ref<GameObject> Manager;

    // Unset references are taken from the fighter this sits on: its own life record and the
    // movement controller below it, with that controller's feet, legs and balance lists.
    void OnLoad() override;
    void OnStart() override;
    void FrameTick() override;
    void OnDeath();
    void OnRevive();
    // Brings the opponent back into the scene where its root now stands, still (whoever
    // places it calls this).
    void Revive();
    // Dead and waiting for OnRevive (limp, pale, passing through the living).
    bool dying() const { return IsInvoking("OnRevive"); }
    static void Describe(TypeBuilder<UnitLife>& t);

  private:
    void setControllers(bool on);
    void collectParts();
    // Cached once: the tree does not change, and deaths must not allocate.
    std::vector<Ref<Sprite>> sprites_;
    std::vector<Ref<RigidBody>> bodies_;
    // As authored, given back at each revival: a hazard may have switched the colliders off or
    // frozen the bodies (an electric field drops a figure through the ground).
    std::vector<Constraints> constraints_;  // one per body
    struct ColliderState {
        Ref<Collider> collider;
        bool enabled;
    };
    std::vector<ColliderState> colliders_;
    bool partsCollected_ = false;
};

}  // namespace game
