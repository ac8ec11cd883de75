#include "opponent/EloigneAI.hpp"

#include "engine/physics/Physics.hpp"
#include "fighter/PlayerDirection.hpp"
#include "opponent/AiManaj.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void EloigneAI::OnStart() {
    gManag = GameManager::instance(world());
    GameManager* gm = gManag.get();
    // Only a computer opponent listens to the sensors.
    if (!gm || !gm->OnePlayer) gameObject().setActive(false);
}

namespace {

// A body part of a fighter the computer plays: the red fighter's parts always (it is the
// computer's side in a one-player match), the blue fighter's when the computer plays both.
bool ComputerBodyPart(const GameObject& part) {
    if (part.layer() == layer::kRedBody) return true;
    if (part.layer() != layer::kBlueBody) return false;
    GameObject* fighter = part.parent();
    AiManaj* relay = fighter ? fighter->get<AiManaj>() : nullptr;
    AiDirection* brain = relay ? relay->playerJaune.get() : nullptr;
    PlayerDirection* pd = brain ? brain->gameObject().get<PlayerDirection>() : nullptr;
    return pd && pd->AI;
}

}  // namespace

void EloigneAI::OverlapBegin(const Overlap& o) {
    if (!o.other || !ComputerBodyPart(*o.other)) return;
    AiCollision = o.other;
    Invoke("activeObject", 1.2f);
    desactive = true;
    setEnabled(true);
}

void EloigneAI::PhysicsTick() {
    BoxCollider* box = gameObject().get<BoxCollider>();
    if (active) {
        active = false;
        if (box) box->setEnabled(true);
        setEnabled(false);
    }
    if (desactive) {
        GameObject* part = AiCollision.get();
        GameObject* fighter = part ? part->parent() : nullptr;
        if (AiManaj* m = fighter ? fighter->get<AiManaj>() : nullptr) m->OnAvoidDanger(dirRepousse);
        desactive = false;
        if (box) box->setEnabled(false);
    }
}

void EloigneAI::Describe(TypeBuilder<EloigneAI>& t) {
    t.field("dirRepousse", &EloigneAI::dirRepousse, "escape direction sent to the fighter")
        .method("activeObject", &EloigneAI::activeObject);
}

}  // namespace game
