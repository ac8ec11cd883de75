#include "weapons/WeaponBase.hpp"

#include "engine/core/World.hpp"

namespace game {

void WeaponBase::takeCommonReferences() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    Manager = Find("GameManager");
    gManag = Manager ? Manager->get<GameManager>() : nullptr;
    SkinChoose = GameManager::Find(*this);
    if (PlayerOneOrTwo) {
        if (GameObject* b = Find("bout2")) DirPlayer = b->get<PlayerDirection>();
    } else if (GameObject* root = gameObject().root()) {
        // The blue fighter's own controller: lets a computer-played blue fighter use it.
        auto found = root->getInChildren<PlayerDirection>(true);
        if (!found.empty()) DirPlayer = found.front();
    }
}

void WeaponBase::OnStart() {
    takeCommonReferences();
    rb = gameObject().get<RigidBody>();
    startWeapon();
}

void WeaponBase::detachOb() {
    for (auto& r : ob)
        if (GameObject* o = r.get()) o->setParent(nullptr, true);
}

void WeaponBase::setKnockBack(float force, float radius) {
    if (RadialField* f = KnockBack.get()) f->forceMagnitude = force;
    if (CircleCollider* c = KnockBackTaille.get()) c->setRadius(radius);
}

void WeaponBase::play(ClipRef clip, float volume) {
    if (SoundPlayer* s = source.get()) s->playOneShot(clip, volume);
}

void WeaponBase::setAttack(int state) {
    for (auto* list : {&PiedScriptDesactive, &CorpsScriptDesactive, &JambeScriptDesactive})
        for (auto& r : *list)
            if (Behaviour* b = r.get()) b->setEnabled(state == 1);
}

void WeaponBase::readStick() {
    PlayerDirection* own = DirPlayer.get();
    if (own && own->AI && (PlayerOneOrTwo || own->AiMaster)) {
        direction = own->direction / 4;
        return;
    }
    Joystick* stick = nullptr;
    GameManager* gm = SkinChoose.get();
    if (PlayerOneOrTwo)
        stick = rightJoystick.get();
    else if (gm && gm->OnePlayer && !gm->LeftUser)
        stick = rightJoystick.get();
    else
        stick = leftJoystick.get();
    if (!stick) {
        direction = {};
        return;
    }
    direction = stick->inputVector.xy();
    JoystickOnZero = stick->IsTouching;
}

void WeaponBase::armAndRelease() {
    if (direction.sqrMagnitude() > 0.2f && timeFirsAtt > 100) PowerhitReady = true;
    if (direction.sqrMagnitude() == 0 && PowerhitReady && !JoystickOnZero) {
        PowerhitReady = false;
        directionChosen = true;
    }
}

void WeaponBase::steer() {
    if (RigidBody* body = steeringBody()) body->addForce(direction * maniment * Clock::kTickPeriod);
}

void WeaponBase::fire() {
    play(PowerAbility, powerVolume());
    Cooldown = cooldownLength();
    directionChosen = false;
    powerAction();
    tintMarker(usedTint());
    drawNextAbility();
}

void WeaponBase::PhysicsTick() {
    timeFirsAtt += 1;
    Cooldown -= 1;
    steer();
    readStick();
    direction = direction.normalized();
    if (!direction.isZero() && aimUpdates()) Power = direction;
    if (gateOpen()) {
        armAndRelease();
        tintMarker(readyTint());
    }
    if (directionChosen) fire();
    timeline();
}

}  // namespace game
