/*
 * Contacts wear a fighter down or kill it, while trigger overlaps kill outright; both lead to a
 * victory method and then to endRound. That call silences the lethal zones in the world, so one
 * round gives one result. The tick stays off until a first-player victory opens the rating prompt,
 * after which it handles touches and reloads the scene.
 */
#include "match/Endgame.hpp"

#include "combat/CharHP.hpp"
#include "combat/HitReport.hpp"
#include "engine/Picking.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/App.hpp"
#include "engine/platform/Settings.hpp"
#include "state/LayersAndTags.hpp"
#include "weapons/BootMarker.hpp"

namespace game {

namespace {
const char* kSliceName = "Slice Teleportation";
}  // namespace

// The second fighter is the red one. Boots count for it on any layer but the blue special one, so
// boots on a layer that is neither special one pass both this test and IsFirstFighter.
bool endgame::IsSecondFighter(const GameObject& o) {
    bool boots = o.get<BootMarker>() != nullptr;
    return (o.layer() == layer::kRedBody && o.name != kSliceName) ||
           (boots && o.layer() != layer::kBlueSpecial);
}

bool endgame::IsFirstFighter(const GameObject& o) {
    bool boots = o.get<BootMarker>() != nullptr;
    return (o.layer() == layer::kBlueBody && o.name != kSliceName) ||
           (boots && o.layer() != layer::kRedSpecial);
}

void endgame::OnStart() {
    GameManag = GameManager::instance(world());
    // These objects are found by name once, and each later use checks for null, so a scene without
    // them simply shows less.
    RateButton = Find("Rate");
    if (GameObject* y = Find("Yes")) Yes = y->get<Collider>();
    if (GameObject* n = Find("No")) No = n->get<Collider>();
    RightJoy = Find("Right Joystick");
    LeftJoy = Find("Left Joystick");
    if (Sound && !source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    // The tick only runs once the rating prompt needs it; contacts still arrive.
    setEnabled(false);
}

void endgame::OnEnable() {
    if (Sound && !source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
}

// Takes health from the fighter that owns the part and ends the round when none is left. The
// CharHP sits on the part's parent; a part without one is ignored, with no damage and no victory.
void endgame::hurt(GameObject& part, Vec2 partPos, bool secondFighter) {
    GameObject* root = part.parent();
    CharHP* hp = root ? root->get<CharHP>() : nullptr;
    if (!hp) return;
    GameManager* gm = GameManag.get();
    if (gm && gm->Damage && gm->HealthBar) {
        // A fighter already at zero is not reported again, though the code below still pushes it.
        if (hp->Hp > 0) ReportHit(world(), EventSide::Arena, part, 0.07f);
        hp->Hp -= 0.07f;
        if (RigidBody* torso = hp->corps.get()) {
            // A fixed direction is not normalized, so its length counts: {0, 2} gives an impulse
            // of {0, 300}. Otherwise the push has strength 100 and points from the zone's position
            // to the touched part. Either way it acts on the torso.
            Vec2 push = !dirKnockBack.isZero()
                            ? dirKnockBack * 150
                            : (partPos - gameObject().position().xy()).normalized() * 100;
            torso->addImpulse(push);
        }
        if (Sound) {
            int k = world().random().rangeInt(0, 2);
            if (SoundPlayer* s = source.get())
                s->playOneShot(k == 0 ? ColSound1 : k == 1 ? ColSound2 : ColSound3, 0.2f);
        }
    } else {
        // Without both damage and health bars, a single touch is fatal.
        hp->Hp = 0;
    }
    // Health may end below zero: 0.05 left minus 0.07 still counts as dead.
    if (hp->Hp <= 0) {
        if (secondFighter)
            VictoryPlayer1();
        else
            VictoryPlayer2();
    }
}

void endgame::ContactBegin(const Contact& c) {
    if (STOP || !c.other) return;
    GameObject& o = *c.other;
    Vec2 pos = o.position().xy();
    if (IsSecondFighter(o)) hurt(o, pos, true);
    // STOP is read again because the call above may have just ended the round, and one object can
    // pass both tests.
    if (!STOP && IsFirstFighter(o)) hurt(o, pos, false);
}

void endgame::OverlapBegin(const Overlap& o) {
    if (STOP || !o.other) return;
    // A trigger zone kills outright: the health bar then ends the round as for any death.
    auto kill = [](GameObject& part) {
        if (GameObject* root = part.parent())
            if (auto* hp = root->get<CharHP>()) hp->Hp = 0;
    };
    if (IsSecondFighter(*o.other)) {
        kill(*o.other);
        // Unlike in hurt, the round ends even if the part has no CharHP above it.
        VictoryPlayer1();
    }
    if (!STOP && IsFirstFighter(*o.other)) {
        kill(*o.other);
        VictoryPlayer2();
    }
}

void endgame::endRound() {
    world().forEachObject([](GameObject* o) {  // every zone, without a list
        if (o->destroyed()) return;
        for (auto& c : o->components())
            if (auto* z = dynamic_cast<LethalZone*>(c.get())) {
                // Every kind of lethal zone loses its colliders, but STOP exists only on endgame,
                // where it makes later contact and overlap calls return at once.
                z->disableColliders();
                if (auto* e = dynamic_cast<endgame*>(z)) e->STOP = true;
            }
    });
    // Only this zone gets the countdown, and it moves only while this zone's tick is enabled.
    timeToReset = 200;
    if (GameManager* gm = GameManag.get()) gm->AddSkinRandom();
}

void endgame::VictoryPlayer2() {
    endRound();
}

void endgame::VictoryPlayer1() {
    endRound();
    GameManager* gm = GameManag.get();
    int rated = world().hasSettings() ? world().settings().getInt(keys::kHasRated, 0) : 0;
    // The prompt needs at least 7 in nombreParty and no stored answer; without settings the answer
    // counts as missing.
    if (gm && gm->nombreParty > 6 && rated == 0) {
        if (Collider* y = Yes.get()) y->setEnabled(true);
        if (Collider* n = No.get()) n->setEnabled(true);
        if (GameObject* r = RateButton.get()) r->setActive(true);
        if (GameObject* s = RightJoy.get()) s->setActive(false);
        if (GameObject* s = LeftJoy.get()) s->setActive(false);
        // This starts the countdown as well as touch handling; VictoryPlayer2 leaves the tick as
        // it was.
        setEnabled(true);
    }
}

void endgame::PhysicsTick() {
    if (timeToReset < 2) return;
    timeToReset -= 1;
    // Counting from 200, the reload is requested on the 198th tick. The next tick brings the count
    // to 1 and the guard above then stops it, so the request is made once.
    if (timeToReset == 2) world().requestLoad(world().activeSceneName());
    if (world().hasInput())
        for (const Touch& t : world().input().tickTouches())
            if (t.phase == TouchPhase::Began) checkTouch(t.position);
}

void endgame::checkTouch(Vec2 screenPos) {
    GameObject* hit = PickAtScreen(world(), screenPos);
    if (!hit) return;
    if (hit->name == "Yes") {
        // The answer is stored before the link is tried, so it stands even when there is no link
        // or app.
        if (world().hasSettings()) world().settings().setInt(keys::kHasRated, 1);
        std::string url = world().link("storePage");
        if (world().hasApp() && !url.empty()) world().app().openUrl(url);
    } else if (hit->name == "No") {
        // Declining stores the same value as accepting, which keeps the prompt from opening after
        // later rounds.
        if (world().hasSettings()) world().settings().setInt(keys::kHasRated, 1);
        if (Collider* y = Yes.get()) y->setEnabled(false);
        if (Collider* n = No.get()) n->setEnabled(false);
        if (GameObject* r = RateButton.get()) r->setActive(false);
        if (GameObject* s = RightJoy.get()) s->setActive(true);
        if (GameObject* s = LeftJoy.get()) s->setActive(true);
    }
}

void endgame::Describe(TypeBuilder<endgame>& t) {
    t.field("dirKnockBack", &endgame::dirKnockBack,
            "fixed push direction; zero pushes away from the zone")
        .field("Sound", &endgame::Sound, "the zone plays hit sounds")
        .field("source", &endgame::source)
        .field("ColSound1", &endgame::ColSound1)
        .field("ColSound2", &endgame::ColSound2)
        .field("ColSound3", &endgame::ColSound3);
}

}  // namespace game
