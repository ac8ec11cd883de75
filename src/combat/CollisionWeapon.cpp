/*
 * Turns a weapon's contacts into damage, sparks, sound and a push. ContactBegin works out a
 * strength from the weapon's own speed, takes life through ZoneDamage, then picks the effects by
 * the tag of what was struck. Two timers hold back repeats, TimeCollision for damage and
 * TimeReCollision for the effects, and both must be below zero to let a hit through. ZoneDamage
 * also serves the damage zones, and HealthBarDamage replaces the damage of either kind at start
 * when health bars are on.
 */
#include "combat/CollisionWeapon.hpp"

#include <algorithm>

#include "combat/ColisionAera.hpp"
#include "combat/HitReport.hpp"
#include "engine/core/World.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

// Damage of 0.3 takes 0.25 from a head, 0.2 from a weak point and 0.15 from a limb. Other tags,
// weapons among them, take nothing.
float ZoneDamage(const std::string& tag, float damage) {
    if (tag == tag::kWeakPoint) return damage / 1.5f;
    if (tag == tag::kLimb) return damage * 0.5f;
    if (tag == tag::kHead) return damage / 1.2f;
    return 0;
}

// Maps squared speed to strength in three ranges. Below 16 it is three times s, so 10 gives 30 and
// rest gives 0; up to 238 it is half of s plus 41, so 100 gives 91; beyond that the slope is
// gentler, so 300 gives 170.
float CollisionWeapon::Intensity(float s) {
    float e = 0.5f * s + 41;
    if (e > 160) e = 0.3f * s + 80;
    return e >= 49 ? e : 3 * s;
}

void CollisionWeapon::takeReferences() {
    Membre = gameObject().get<RigidBody>();
    // A source that is already set is kept; the camera's player is only the fallback.
    if (!source)
        if (GameObject* cam = Find("Main Camera")) source = cam->get<SoundPlayer>();
    gManag = GameManager::instance(world());
    Manager = gManag ? &gManag->gameObject() : nullptr;
    ls = collision ? collision->get<ParticleEmitter>() : nullptr;
}

void CollisionWeapon::OnEnable() {
    // Below zero means ready, so the first contact after enabling counts in full.
    TimeReCollision = -1;
    TimeCollision = -1;
    takeReferences();
    if (GameManager* gm = gManag.get())
        if (gm->TwoPlayerSurvival && RedObject) {
            // Both humans are blue in two-player survival, so a red weapon changes sides here and
            // then strikes red bodies.
            BlueObject = true;
            RedObject = false;
        }
}

void CollisionWeapon::OnStart() {
    takeReferences();
}

// Scales the burst with the strength: 60 gives a size from 0.5 to 1, a lifetime of 1.2 and a speed
// from 24 to 60. Minimum and maximum get the same draw, so the particles of one burst match.
void CollisionWeapon::calculeParticul(float I) {
    ParticleEmitter* e = ls.get();
    if (!e) return;
    Random& r = world().random();
    float size = r.rangeFloat(I / 120, I / 60);
    e->startSizeMin = e->startSizeMax = size;
    e->startLifetime = I / 50;
    float speed = r.rangeFloat(I / 2.5f, I);
    e->startSpeedMin = e->startSpeedMax = speed;
}

// Unless evenIfActive is set, an effect object that is still active is left alone, so its burst is
// not cut short.
void CollisionWeapon::sparks(float I, Vec2 p, bool evenIfActive) {
    GameObject* fx = collision.get();
    if (!fx || (!evenIfActive && fx->activeSelf())) return;
    calculeParticul(I);
    // Switching off and on again restarts an effect that was already active.
    fx->setActive(false);
    fx->setActive(true);
    fx->setPosition(Vec3(p, fx->position().z));
}

void CollisionWeapon::playOne(ClipRef a, ClipRef b, ClipRef c) {
    // The draw comes before the source check, so a missing player does not shift the world's
    // random sequence.
    int k = world().random().rangeInt(0, 2);
    ClipRef clip = k == 0 ? a : k == 1 ? b : c;
    if (SoundPlayer* s = source.get()) s->playOneShot(clip, 1);
}

void CollisionWeapon::ContactBegin(const Contact& c) {
    if (AttackOnlyEnnemy) {
        int layer = c.otherLayer();
        // With neither colour set, this lets nothing through. A refused contact also leaves both
        // timers untouched.
        if (!((BlueObject && layer == layer::kRedBody) || (RedObject && layer == layer::kBlueBody)))
            return;
    }
    Vec2 p = c.point;
    RigidBody* own = Membre.get();
    float s = own ? own->velocity().sqrMagnitude() : 0;
    float I = Intensity(s);
    const std::string& tag = c.otherTag();
    if (TimeCollision < 0) {
        if (CharHP* hp = c.other->getInParent<CharHP>()) {
            float taken = ZoneDamage(tag, DAMAGE);
            // Taken before the subtraction, so the blow that kills is still reported but blows on
            // a dead fighter are not.
            bool alive = hp->Hp > 0;
            hp->Hp -= taken;
            if (alive && GameEvents::Of(world()))
                ReportHit(world(),
                          FighterSide(gameObject(), BlueObject  ? EventSide::Blue
                                                    : RedObject ? EventSide::Red
                                                                : EventSide::Unknown),
                          *c.other, taken);
        }
    }
    // Sits after the damage step, so life can be taken while the effects are still waiting;
    // returning here leaves both timers as they are.
    if (TimeReCollision >= 0) return;
    I = std::min(I, 200.0f);
    Vec2 self = gameObject().position().xy();
    // Points from the weapon's position to the contact. Body hits use it at full length, so
    // striking further out pushes harder; the weapon clash normalises it.
    Vec2 v = p - self;
    if (tag == tag::kWeapon) {
        I += 30;
        // The stun is half the strength before the added 30, and is taken before the cap of 80: a
        // strength of 200 stuns for 100.
        if (GameObject* pb = PlayerBout.get())
            if (auto* pd = pb->get<PlayerDirection>()) pd->stunBras = (I - 30) * 0.5f;
        I = std::min(I, 80.0f);
        if (I > 15) sparks(I, p, false);
        if (c.otherBody) c.otherBody->addForce(v.normalized() * I * chocpowerWeapon);
        playOne(CoupArme, CoupArme2, CoupArme3);
    } else if (tag == tag::kWeakPoint) {
        playOne(CoupStickman1, CoupStickman2, CoupStickman3);
        // Lifts weak blows and flattens strong ones: 0 becomes about 42 and 200 about 108. The
        // limb and head formulas do the same with their own offsets.
        I = (I + 125) / 3;
        if (I > 5) sparks(I, p, true);
        if (c.otherBody) c.otherBody->addForce(v * I * chocpowerSmallMember);
    } else if (tag == tag::kLimb) {
        playOne(CoupStickman1, CoupStickman2, CoupStickman3);
        I = std::min((I + 30) / 3, 40.0f);
        if (I > 5) sparks(I, p, false);
        if (c.otherBody) c.otherBody->addForce(v * I * chocpowerMember);
        // A limb hit also pushes the torso, half as hard again, so the blow moves the whole
        // fighter and not just the limb.
        if (GameObject* parent = c.other->parent())
            if (auto* hp = parent->get<CharHP>())
                if (RigidBody* torso = hp->corps.get())
                    torso->addForce(v * I * chocpowerMember * 1.5f);
    } else if (tag == tag::kHead) {
        playOne(CoupStickman1, CoupStickman2, CoupStickman3);
        I = (I + 150) / 3;
        if (I > 5) sparks(I, p, false);
        if (c.otherBody) c.otherBody->addForce(v * I * chocpowerTete);
    }
    // Set for a contact with any tag, even one that matched no branch above.
    TimeReCollision = 10;
    TimeCollision = 5;
}

void CollisionWeapon::Describe(TypeBuilder<CollisionWeapon>& t) {
    t.field("AttackOnlyEnnemy", &CollisionWeapon::AttackOnlyEnnemy,
            "react only to the other side's body")
        .field("BlueObject", &CollisionWeapon::BlueObject)
        .field("RedObject", &CollisionWeapon::RedObject)
        .field("DAMAGE", &CollisionWeapon::DAMAGE, "life taken by one hit before the zone factor")
        .field("chocpowerWeapon", &CollisionWeapon::chocpowerWeapon, "push factor against a weapon")
        .field("chocpowerTete", &CollisionWeapon::chocpowerTete, "push factor against a head")
        .field("chocpowerMember", &CollisionWeapon::chocpowerMember, "push factor against a limb")
        .field("chocpowerSmallMember", &CollisionWeapon::chocpowerSmallMember,
               "push factor against a weak point")
        .field("collision", &CollisionWeapon::collision, "spark effect with a particle emitter")
        .field("PlayerBout", &CollisionWeapon::PlayerBout, "controller stunned by a weapon clash")
        .field("source", &CollisionWeapon::source)
        .field("CoupArme", &CollisionWeapon::CoupArme)
        .field("CoupArme2", &CollisionWeapon::CoupArme2)
        .field("CoupArme3", &CollisionWeapon::CoupArme3)
        .field("CoupStickman1", &CollisionWeapon::CoupStickman1)
        .field("CoupStickman2", &CollisionWeapon::CoupStickman2)
        .field("CoupStickman3", &CollisionWeapon::CoupStickman3);
}

// Reads the setting once, at start. With bars off or no manager, the weapon keeps the damage it
// was set up with.
void HealthBarDamage::OnStart() {
    GameManager* gm = GameManager::instance(world());
    if (!gm || !gm->HealthBar) return;
    if (auto* w = gameObject().get<CollisionWeapon>()) w->DAMAGE = DamageWithBars;
    // Blasts and other damage zones take the same setting.
    if (auto* z = gameObject().get<ColisionAera>()) z->DAMAGE = DamageWithBars;
}

}  // namespace game
