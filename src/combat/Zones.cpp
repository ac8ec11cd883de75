/*
 * Holds three contact behaviours: a weapon's knock burst, a zone that takes life and then pauses,
 * and a body part that becomes passable after repeated bumps. They meet through layer numbers:
 * TraverseCol moves a part to layer 20, where ColisionAera hurts it only by overlap and only with
 * perceInvicible set. ColisionAera and TraverseCol both use their enabled state to run a countdown
 * in PhysicsTick, switching themselves on at a contact and off at the end.
 */
#include "combat/Zones.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "fighter/Balance.hpp"

namespace game {

void KnockBackWeapon::ContactBegin(const Contact& c) {
    GameObject* fx = explosion.get();
    const std::string& tag = c.otherTag();
    bool body = tag == "pointfaible" || tag == "membre" || tag == "tete";
    // Limits the reaction to the three body tags and weapons; other contacts leave a running burst
    // untouched.
    if (!body && tag != "arme") return;
    if (fx) {
        fx->setActive(false);
        // Set while the burst is inactive, so it starts with the right force. Zero against a
        // weapon leaves the push to the impulses below.
        if (auto* f = fx->get<RadialField>()) f->forceMagnitude = body ? KnockForce : 0;
        fx->setPosition(Vec3(c.point, fx->position().z));
        fx->setActive(true);
    }
    if (tag == "arme") {
        // The direction starts at the arm when one is set, so the recoil runs along the line from
        // arm to struck weapon, not from the part's own centre.
        Vec2 from = bras ? bras->position().xy() : gameObject().position().xy();
        Vec2 u = (c.other->position().xy() - from).normalized();
        if (auto* rb = gameObject().get<RigidBody>()) rb->addImpulse(-u * 30);
        if (RigidBody* t = corps.get()) t->addImpulse(-u * 100);
    }
}

void KnockBackWeapon::Describe(TypeBuilder<KnockBackWeapon>& t) {
    t.field("explosion", &KnockBackWeapon::explosion, "knock burst with a radial field")
        .field("KnockForce", &KnockBackWeapon::KnockForce, "burst force against bodies")
        .field("bras", &KnockBackWeapon::bras, "the arm holding the weapon")
        .field("corps", &KnockBackWeapon::corps, "the torso that takes the recoil");
}

void ColisionAera::arm() {
    // The side switch is tied to first finding the manager. If none is found, a later call tries
    // again.
    if (!GameManag) {
        GameManag = GameManager::Find(*this);
        if (GameManager* gm = GameManag.get())
            if (gm->Survival && gm->TwoPlayerSurvival && ContactBlue) {
                // Both humans are blue in two-player survival: the zone hurts the opponents.
                ContactBlue = false;
                ContactRed = true;
            }
    }
    if (Sound && !source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

void ColisionAera::setColliders(bool on) {
    std::vector<Collider*> cols;
    gameObject().getAll(cols);
    for (Collider* c : cols)
        c->setEnabled(on);
}

// Ends the pause: ticking stops and the colliders come back on.
void ColisionAera::enabscript() {
    setEnabled(false);
    setColliders(true);
}

void ColisionAera::PhysicsTick() {
    // A time of 3 takes three ticks to reach 0, and the fourth calls enabscript. Since accepts()
    // already passes at 0, a zone whose colliders stayed on can hurt one tick before that.
    if (time <= 0)
        enabscript();
    else
        time -= 1;
}

bool ColisionAera::accepts(int layer, bool overlap) const {
    if (time > 0) return false;
    // Each flag shuts out the other side: ContactRed rejects layer 8 and ContactBlue rejects layer
    // 11. With neither set both sides are hurt, with both set neither is.
    return (layer == 8 && !ContactRed) || (layer == 11 && !ContactBlue) ||
           (overlap && perceInvicible && layer == 20);
}

void ColisionAera::hurt(GameObject* part, const std::string& tag) {
    if (Sound) {
        int k = world().random().rangeInt(0, 2);
        if (SoundPlayer* s = source.get())
            s->playOneShot(k == 0 ? ColSound1 : k == 1 ? ColSound2 : ColSound3, 0.3f);
    }
    // Only the direct parent is asked for a life record. A part nested deeper loses no life, yet
    // the sound and the pause still happen.
    if (GameObject* parent = part->parent())
        if (auto* hp = parent->get<CharHP>()) hp->Hp -= ZoneDamage(tag, DAMAGE);
    time = DefaultTime;
    // Enabling starts the countdown in PhysicsTick; without it time would stay above zero and
    // accepts() would refuse every later contact.
    setEnabled(true);
}

void ColisionAera::OverlapBegin(const Overlap& o) {
    if (!accepts(o.otherLayer(), true)) return;
    hurt(o.other, o.otherTag());
    if (!RemoveCollider) setColliders(false);
}

void ColisionAera::ContactBegin(const Contact& c) {
    if (!accepts(c.otherLayer(), false)) return;
    // Unlike an overlap, a solid contact leaves the colliders on, so the zone can still be touched
    // during the pause and only the time test in accepts() prevents more damage.
    hurt(c.other, c.otherTag());
}

void ColisionAera::Describe(TypeBuilder<ColisionAera>& t) {
    t.field("DAMAGE", &ColisionAera::DAMAGE,
            "life taken per accepted contact before the zone factor")
        .field("time", &ColisionAera::time)
        .field("DefaultTime", &ColisionAera::DefaultTime, "pause after a hurt, ticks")
        .field("ContactBlue", &ColisionAera::ContactBlue, "hurts only blue parts")
        .field("ContactRed", &ColisionAera::ContactRed, "hurts only red parts")
        .field("perceInvicible", &ColisionAera::perceInvicible,
               "an overlap also hurts pass-through parts")
        .field("RemoveCollider", &ColisionAera::RemoveCollider,
               "keep the collider on during the pause")
        .field("Sound", &ColisionAera::Sound)
        .field("source", &ColisionAera::source)
        .field("ColSound1", &ColisionAera::ColSound1)
        .field("ColSound2", &ColisionAera::ColSound2)
        .field("ColSound3", &ColisionAera::ColSound3)
        .method("enabscript", &ColisionAera::enabscript);
}

void TraverseCol::OnStart() {
    if (GameObject* cam = Find("Main Camera")) source = cam->get<SoundPlayer>();
    Manager = Find("GameManager");
    gManag = SkinChoose = Manager ? Manager->get<GameManager>() : nullptr;
    layer = gameObject().layer();
    if (auto* sprite = gameObject().get<Sprite>()) {
        GameManager* gm = SkinChoose.get();
        if (Player1 && AiPart)
            sprite->color = Color::Black();
        else if (gm)
            sprite->color = Player1 ? gm->skinColor2 : gm->skinColor;
    }
    // Opponent parts get no trunk references here, and the stun loop in ContactBegin skips empty
    // ones.
    if (!AiPart) {
        Corps1 = Find(Player1 ? "Corps d" : "Corps");
        Corps2 = Find(Player1 ? "Corps 2 d" : "Corps 2");
    }
    // Keeps PhysicsTick idle until enough bumps have come in; ContactBegin switches it on.
    setEnabled(false);
}

void TraverseCol::ContactBegin(const Contact& c) {
    int l = c.otherLayer();
    if (l == 8 || l == 11) {
        invincib += 20;
        // At 20 a bump the total reaches 80 on the fourth, and the part then stays on layer 20 for
        // 80 ticks unless more bumps add to it.
        if (invincib >= 70) {
            gameObject().setLayer(20);
            setEnabled(true);
        }
    }
    if (c.otherTag() == "arme") {
        float s = c.relativeVelocity.sqrMagnitude();
        // A weapon contact adds at least 136. The cap is met at a squared speed of 5916, since
        // 5916 / 29 is 204.
        float stun = std::min(s / 29 + 136, 340.0f);
        // Both trunk parts get the full stun, not a share; equil keeps the last one reached.
        for (GameObject* part : {Corps1.get(), Corps2.get()})
            if (part)
                if (auto* e = part->get<Equilibre>()) {
                    e->stun += stun;
                    equil = e;
                }
    }
}

void TraverseCol::PhysicsTick() {
    if (invincib < 0) return;
    invincib -= 1;
    // Tests for exactly zero, so the layer is restored once per countdown, and the next series of
    // bumps starts again from 0.
    if (invincib == 0) {
        setEnabled(false);
        GameManager* gm = gManag.get();
        int restore = AiPart ? 11 : (gm && gm->TwoPlayerSurvival) ? 8 : layer;
        gameObject().setLayer(restore);
    }
}

void TraverseCol::Describe(TypeBuilder<TraverseCol>& t) {
    t.field("Player1", &TraverseCol::Player1, "part of the red fighter (\"Corps d\", skinColor2)")
        .field("AiPart", &TraverseCol::AiPart, "part of a survival opponent");
}

}  // namespace game
