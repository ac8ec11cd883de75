/*
 * Runs the control cycle the weapons share: stick to direction, direction to steering force and
 * remembered aim, then arming, release and the power attack. OnStart() gathers the references
 * before startWeapon(), so an override can use them. Within a tick the stages talk through fields:
 * direction feeds Power and PowerhitReady, armAndRelease() raises directionChosen, and release()
 * consumes it in the same tick and sets Cooldown, which gates the next arming. The other functions
 * are helpers for layers, damage, effects and events.
 */
#include "weapons/WeaponBase.hpp"

#include "combat/CharHP.hpp"
#include "engine/core/World.hpp"
#include "state/Catalogue.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void WeaponBase::OnStart() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    gManag = SkinChoose = GameManager::instance(world());
    Manager = gManag ? &gManag->gameObject() : nullptr;
    // The weapon's own fighter's controller (the red duel fighter's is "bout2"): a survival
    // opponent's weapon follows its own computer, never a human's stick, and a computer-played
    // blue fighter's weapon its computer.
    if (CharHP* fighter = gameObject().getInParent<CharHP>()) {
        // The first controller found below the fighter replaces a DirPlayer set earlier; with none
        // found, the earlier one stays.
        auto found = fighter->gameObject().getInChildren<PlayerDirection>(true);
        if (!found.empty()) DirPlayer = found.front();
    }
    if (!DirPlayer && PlayerOneOrTwo)
        if (GameObject* b = Find("bout2")) DirPlayer = b->get<PlayerDirection>();
    if (!rb) rb = gameObject().get<RigidBody>();
    startWeapon();
}

void WeaponBase::PhysicsTick() {
    countTicks();
    beginTick();
    if (steerTiming() == SteerTiming::BeforeRead) steer();
    readDirection();
    const Vec2 raw = direction;
    direction = direction.normalized();
    rememberAim(raw);
    if (steerTiming() == SteerTiming::AfterRead) steer();
    armAndRelease();
    if (gateOpen())
        whileReady();
    else
        whileCooling();
    beforeFiring();
    if (directionChosen) release();
    timeline();
}

void WeaponBase::steer() {
    if (RigidBody* body = steeringBody()) body->addForce(direction * maniment * Clock::kTickPeriod);
}

void WeaponBase::rememberAim(Vec2) {
    // A zero direction never overwrites Power. The release comes with the stick at zero, so
    // without this test the power attack would have no aim.
    if (!direction.isZero() && aimUpdates()) Power = direction;
}

void WeaponBase::readStick() {
    PlayerDirection* own = DirPlayer.get();
    // Red follows the computer when AI is set; blue needs AiMaster as well. This path returns
    // without writing JoystickOnZero, which keeps its last value.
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
    // True while the stick is touched, so a finger resting at the centre holds the release back.
    JoystickOnZero = stick->IsTouching;
}

void WeaponBase::armAndRelease() {
    // A normalised push has squared length 1, so 0.2 separates pushed from centred. The tick
    // counter must also pass 100, which delays the first arming after the start.
    if (armingGateOpen() && direction.sqrMagnitude() > 0.2f && timeFirsAtt > 100)
        PowerhitReady = true;
    if (releaseGateOpen() && direction.sqrMagnitude() == 0 && PowerhitReady && !JoystickOnZero) {
        PowerhitReady = false;
        directionChosen = true;
    }
}

void WeaponBase::release() {
    // Cleared before the check, so a refused release is dropped and not retried: the stick must be
    // pushed again to arm.
    directionChosen = false;
    if (!releaseFires()) return;
    reportPower();
    play(powerClip(), powerVolume());
    // Set before powerAction(), which may then overwrite it. timeline() runs later in this tick
    // and sees the full value: from 220, the value 135 comes 85 ticks on.
    if (int32_t c = cooldownLength(); c != kNoCooldown) Cooldown = c;
    powerAction();
    tintMarker(usedTint());
    drawNextAbility();
}

int WeaponBase::weaponNumber() const {
    // -1 means not looked up yet. The result stays cached; with several matching rows the last one
    // wins, and with none it is 0.
    if (number_ < 0) {
        number_ = 0;
        for (const WeaponRow& row : Catalogue::Of(world()).weapons())
            if (!row.behaviour.empty() && type().name == row.behaviour) number_ = row.number;
    }
    return number_;
}

void WeaponBase::reportPower() const {
    EmitPower(world(), side(), weaponNumber(), abilityName());
}

void WeaponBase::reportSpawn(const GameObject& o) const {
    EmitSpawn(world(), side(), o.name.c_str(), o.position().xy());
}

void WeaponBase::reportCatch(const GameObject& what, Vec2 at) const {
    EmitHazard(world(), EventKind::Catch, side(), what.name.c_str(), at);
}

void WeaponBase::play(ClipRef clip, float volume) {
    if (SoundPlayer* s = source.get()) s->playOneShot(clip, volume);
}

void WeaponBase::setAttack(int state) {
    for (auto* list : {&PiedScriptDesactive, &CorpsScriptDesactive, &JambeScriptDesactive})
        for (auto& r : *list)
            if (Behaviour* b = r.get()) b->setEnabled(state == 1);
}

namespace {
// The layer decides; fallback counts only for a layer that is neither side's.
bool OnRedLayers(int l, bool fallback) {
    if (l == layer::kRedWeapon || l == layer::kRedSpecial || l == layer::kRedBody) return true;
    if (l == layer::kBlueWeapon || l == layer::kBlueSpecial || l == layer::kBlueBody) return false;
    return fallback;
}
}  // namespace

uint32_t WeaponBase::otherBodyMask() const {
    bool red = OnRedLayers(gameObject().layer(), PlayerOneOrTwo);
    return layer::Bit(red ? layer::kBlueBody : layer::kRedBody);
}

uint32_t WeaponBase::otherWeaponsMask() const {
    return OnRedLayers(gameObject().layer(), PlayerOneOrTwo)
               ? layer::Bit(layer::kBlueWeapon) | layer::Bit(layer::kBlueSpecial)
               : layer::Bit(layer::kRedWeapon) | layer::Bit(layer::kRedSpecial);
}

float WeaponBase::hitDamage(float withBars) const {
    // Without a GameManager the match counts as one without bars: 30 with a factor of 2 gives 60.
    const GameManager* gm = gManag.get();
    return gm && gm->HealthBar ? withBars : withBars * NoBarsDamage;
}

void WeaponBase::drawAbility(int n) {
    // Both ends are included, so n = 3 draws 0, 1 or 2; n must be at least 1.
    StatePower = world().random().rangeInt(0, n - 1);
}

void WeaponBase::detachOb(bool upright) {
    for (auto& r : ob)
        if (GameObject* o = r.get()) {
            o->setParent(nullptr, true);
            if (upright) o->setRotation(0);
        }
}

void WeaponBase::setKnockBack(float force, float radius) {
    if (RadialField* f = KnockBack.get()) f->forceMagnitude = force;
    if (CircleCollider* c = KnockBackTaille.get()) c->setRadius(radius);
}

// An object that is itself switched on but sits below an inactive parent counts as free too.
GameObject* WeaponBase::FirstInactive(const std::vector<Ref<GameObject>>& pool) {
    for (const auto& r : pool)
        if (GameObject* o = r.get())
            if (!o->activeInHierarchy()) return o;
    return nullptr;
}

void WeaponBase::placeAtWeapon(GameObject& o, float turn) const {
    o.setPositionAndRotation(gameObject().position(), gameObject().rotation() + turn);
}

void WeaponBase::Restart(GameObject& o) {
    o.setActive(false);
    o.setActive(true);
}

void WeaponBase::toSpecialLayer(GameObject& o) const {
    o.setLayer(layer::SpecialOf(o.layer()));
}

void WeaponBase::toWeaponLayer(GameObject& o) const {
    o.setLayer(layer::WeaponOf(o.layer()));
}

namespace {
// Calls fn on every sprite of the active objects of `o`'s tree, without allocating.
template <class F>
void ForEachActiveSprite(GameObject& o, F& fn) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<Sprite*>(c.get())) fn(*s);
    for (GameObject* k : o.children())
        ForEachActiveSprite(*k, fn);
}
}  // namespace

// Weapon parts (tag "arme") fade with the fighter but keep their layer: moved to the body
// layer by the unfade, a weapon would count as the fighter's body (lethal zones, hits).
void WeaponBase::fadeFighter(GameObject* fighterRoot, float a, bool weapons) const {
    if (!fighterRoot) return;
    auto fade = [a, weapons](Sprite& s) {
        const bool weapon = s.gameObject().tag == tag::kWeapon;
        if (weapon && !weapons) return;
        s.color = s.color.withAlpha(a);
        if (!weapon) s.gameObject().setLayer(layer::kPassThrough);
    };
    ForEachActiveSprite(*fighterRoot, fade);
}

// Sets alpha 1, whatever the sprite had before the fade. Only objects active now are reached, so a
// part must be active here to regain its alpha and layer.
void WeaponBase::unfadeFighter(GameObject* fighterRoot, bool weapons) const {
    if (!fighterRoot) return;
    const GameManager* gm = gManag.get();
    const int body = layer::BodyOf(PlayerOneOrTwo, gm && gm->TwoPlayerSurvival);
    auto unfade = [body, weapons](Sprite& s) {
        const bool weapon = s.gameObject().tag == tag::kWeapon;
        if (weapon && !weapons) return;
        s.color = s.color.withAlpha(1);
        if (!weapon) s.gameObject().setLayer(body);
    };
    ForEachActiveSprite(*fighterRoot, unfade);
}

}  // namespace game
