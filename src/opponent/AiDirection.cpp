/*
 * Steers a fighter by writing stick directions into its PlayerDirection. InitAi settles level and
 * mode, WeaponType then reads the weapon's traits, and lul repeatedly draws a weighted decision:
 * chase, wander, stick down or stick up. A chase can lead WeaponAbility or WeaponRepeat to release
 * the stick briefly, after which afterAbility restores the stored aim. While IsAvoiding is set,
 * lul makes no new decision. In survival mode the targets are found differently and the chosen
 * level is replaced by a fixed one.
 */
#include "opponent/AiDirection.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "state/Catalogue.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

namespace {

// Depth-first search that stops at inactive objects, so a match below a switched-off parent is not
// found.
GameObject* ActiveByName(GameObject& o, const std::string& name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name == name) return &o;
    for (GameObject* c : o.children())
        if (GameObject* f = ActiveByName(*c, name)) return f;
    return nullptr;
}

}  // namespace

// Outside survival the weights add up to 100 with the shield option and 90 without, at whatever
// level. Level 5, near, with the option gives chase 55, wander 25, shield 10, jump 10. Higher
// levels move weight from wandering to chasing.
AiDirection::Weights AiDirection::WeightsFor(int L, bool shieldOption, bool isNear, bool survival) {
    Weights w;
    if (shieldOption) {
        w.chase = 5 * L + 30;
        w.wander = 50 - 5 * L;
        w.shield = isNear ? 2 * L : L;
    } else {
        w.chase = 6 * L + 20;
        w.wander = 30 - 3 * L;
        w.shield = isNear ? 20 - L : 20 - 2 * L;
    }
    w.jump = isNear ? 20 - 2 * L : 20 - L;
    // Survival leaves just chase and wander, so the sum shrinks: level 5 with the shield option
    // gives 55 + 25 = 80.
    if (survival) w.shield = w.jump = 0;
    return w;
}

AiDirection::Decision AiDirection::Decide(int h, const Weights& w) {
    if (h <= w.chase) return Decision::Chase;
    if (h <= w.chase + w.wander) return Decision::Wander;
    if (h <= w.chase + w.wander + w.shield) return Decision::StickDown;
    return Decision::StickUp;
}

// A number missing from the catalogue returns the default WeaponKind.
AiDirection::WeaponKind AiDirection::KindOf(const Catalogue& cat, int weapon) {
    WeaponKind k;
    if (const WeaponRow* row = cat.weapon(weapon)) {
        k.close = row->close;
        k.range = row->range;
        k.escape = row->escape;
        k.repeatRelease = row->repeatRelease;
        k.repeatReach = row->repeatReach;
    }
    return k;
}

Vec2 AiDirection::FighterPoint(const GameObject& fighter) {
    // A fighter's root and its controller object stay where the fighter was placed; only
    // the body parts move.
    for (PlayerDirection* pd : fighter.getInChildren<PlayerDirection>(true))
        if (RigidBody* torso = pd->corpsR.get()) return torso->position();
    // Without a torso, the object's own position has to do.
    return fighter.position().xy();
}

// Depends on Playdir, which InitAi sets; before that it yields this object's position.
Vec2 AiDirection::ownPoint() const {
    PlayerDirection* pd = Playdir.get();
    RigidBody* torso = pd ? pd->corpsR.get() : nullptr;
    return torso ? torso->position() : gameObject().position().xy();
}

void AiDirection::setDirection(Vec2 d) {
    if (PlayerDirection* pd = Playdir.get()) pd->direction = d;
}

void AiDirection::OnStart() {
    Invoke("InitAi", 0.02f);
    Invoke("WeaponType", 0.05f);
    // The first decision comes at 0.06 s, after InitAi at 0.02 s and WeaponType at 0.05 s, so
    // level, mode and weapon traits are ready.
    InvokeRepeating("lul", 0.06f, 0.8f);
}

void AiDirection::InitAi() {
    Playdir = gameObject().get<PlayerDirection>();
    PlayerDirection* pd = Playdir.get();
    OnePlayerOrSurvival = pd && pd->AI;
    GameManager* gm = GameManager::instance(world());
    Level = gm ? gm->AiLevel : 5;
    // The weight formulas need this range: at level 10 the wander weight reaches 0, and at 11 it
    // is negative.
    if (Level < 1 || Level > 9) {
        int fixed = Level < 1 ? 1 : 9;
        LogWarning("opponent level " + std::to_string(Level) + " on '" + gameObject().path() +
                   "' is outside 1..9; playing at level " + std::to_string(fixed));
        Level = fixed;
    }
    bool survival = gm && gm->Survival;
    if (!OnePlayerOrSurvival || survival) {
        // Every other fighter: chasing itself would hold a centred stick, which fires.
        OtherStickman.clear();
        GameObject* self = gameObject().root();
        for (Human* h : world().findAll<Human>(false))
            if (&h->gameObject() != self && !gameObject().isDescendantOf(&h->gameObject()))
                OtherStickman.push_back(h);
        // Replaces the level taken from the game state, so these fighters play at 5 whatever the
        // menu says.
        Level = 5;
        AI_SurvivalMode = true;
        // A survival fighter whose root carries Human goes for the nearest opponent; the others
        // choose from OtherStickman.
        huntsOpponents_ = survival && self && self->get<Human>() != nullptr;
    } else if (!PlayerOne) {
        LogWarning("the opponent on '" + gameObject().path() + "' has no fighter to chase");
    }
}

// Identifies a randomly assigned weapon by what is switched on: the first catalogue row with an
// active object of one of its names for this side wins. Returns 0 when none is found.
int AiDirection::drawnWeapon() {
    PlayerDirection* pd = Playdir.get();
    bool red = pd && pd->PlayerOneOrTwo;
    GameObject* root = gameObject().root();
    for (const WeaponRow& row : Catalogue::Of(world()).weapons()) {
        if (row.number == 0) continue;
        for (const std::string& n : red ? row.red : row.blue)
            if (ActiveByName(*root, n)) return row.number;
    }
    return 0;
}

void AiDirection::WeaponType() {
    // Needs the flags from InitAi. In survival mode the weapon traits stay unread and no repeat
    // timer starts.
    if (AI_SurvivalMode || !OnePlayerOrSurvival) return;
    GameManager* gm = GameManager::instance(world());
    PlayerDirection* pd = Playdir.get();
    bool red = pd && pd->PlayerOneOrTwo;
    int w = gm ? (red ? gm->weaponR : gm->weaponB) : 0;
    // A random weapon: the one weapon assignment has just switched on for this fighter.
    if (w == 0) w = drawnWeapon();
    WeaponKind k = KindOf(Catalogue::Of(world()), w);
    Close = k.close;
    Range = k.range;
    Escape = k.escape;
    // Both values must be positive, as the first is the timer's period and the second the distance
    // within which it acts.
    if (k.repeatRelease > 0 && k.repeatReach > 0) {
        repeatReach_ = k.repeatReach;
        InvokeRepeating("WeaponRepeat", k.repeatRelease, k.repeatRelease);
    }
}

void AiDirection::chaseNearestOpponent() {
    // The fighters without a Human marker are the opponents; a dead one lies on the
    // pass-through layer.
    Vec2 own = ownPoint();
    Vec2 best;
    // A negative distance means no candidate yet. Squared distances are enough for finding the
    // nearest.
    float bestD = -1;
    world().forEachObject([&](GameObject* o) {
        if (!o->activeInHierarchy() || o->get<Human>()) return;
        auto* pd = o->get<PlayerDirection>();
        RigidBody* torso = pd ? pd->corpsR.get() : nullptr;
        if (!torso || pd->gameObject().root()->get<Human>()) return;
        if (torso->gameObject().layer() == layer::kPassThrough) return;
        float d = (torso->position() - own).sqrMagnitude();
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = torso->position();
        }
    });
    // With no living opponent the stick keeps its last direction.
    if (bestD >= 0) setDirection(best - own);
}

void AiDirection::chaseInSurvival() {
    if (huntsOpponents_) {
        chaseNearestOpponent();
        return;
    }
    size_t n = OtherStickman.size();
    if (n == 0) return;
    int pick = world().random().rangeInt(0, static_cast<int>(n) - 1);
    // Index 1 is read only when pick is above 0, which needs at least two entries. The reference
    // may have become null, hence the test below.
    Human* target = OtherStickman[pick == 0 ? 0 : 1].get();
    if (target) setDirection(FighterPoint(target->gameObject()) - ownPoint());
}

void AiDirection::lul() {
    Random& r = world().random();
    GameManager* gm = GameManager::instance(world());
    bool shieldOption = gm ? gm->EnergyShield : true;
    int L = Level;
    GameObject* target = PlayerOne.get();
    // Compares squared distance, so near means closer than about 14.1 units. Survival mode does
    // not update it.
    if (!AI_SurvivalMode)
        near = target && (FighterPoint(*target) - ownPoint()).sqrMagnitude() < 200;
    Weights w = WeightsFor(L, shieldOption, near, AI_SurvivalMode);
    R_Cherche = w.chase;
    R_Random = w.wander;
    R_Shield = w.shield;
    R_Jump = w.jump;
    // An avoiding fighter keeps its current direction. The sum test prevents a draw from an empty
    // range.
    if (!IsAvoiding && w.sum() > 0) {
        int h = r.rangeInt(0, w.sum() - 1);
        Decision decision = Decide(h, w);
        // Kept apart from IsFollowing, which WeaponAbility clears on a release; WeaponRepeat needs
        // to know that the chase still stands.
        chasing_ = decision == Decision::Chase;
        switch (decision) {
            case Decision::Chase:
                IsFollowing = true;
                if (OnePlayerOrSurvival && !AI_SurvivalMode) {
                    Vec2 to = target ? FighterPoint(*target) - ownPoint() : Vec2{};
                    float ox = r.rangeFloat(-30, 30);
                    float oy = r.rangeFloat(-30, 30);
                    // The aim error shrinks with level: each offset is at most 30/74, about 0.41,
                    // at level 1 and 30/266, about 0.11, at level 9. It is added before
                    // normalising, so it turns the aim more at short distance. Without a target
                    // the direction is pure noise.
                    Vec2 d = (to + Vec2{ox, oy} / static_cast<float>(24 * L + 50)).normalized();
                    // Remembered so that afterAbility can resume this aim after a release.
                    DirPlayer = d;
                    setDirection(d);
                    Invoke("WeaponAbility", 0.1f);
                    // Returns here because the call at the end would schedule WeaponAbility a
                    // second time.
                    return;
                }
                chaseInSurvival();
                break;
            case Decision::Wander:
                IsFollowing = false;
                // The random point may lie well inside the circle, so a wander can be a weak push
                // as well as a full one.
                setDirection(r.insideUnitCircle());
                break;
            case Decision::StickDown:
                IsFollowing = false;
                setDirection({0, -1});
                break;
            case Decision::StickUp:
                IsFollowing = false;
                setDirection({0, 1});
                break;
        }
    }
    // Also reached while avoiding, which gives an Escape weapon its chance to fire.
    Invoke("WeaponAbility", 0.1f);
}

void AiDirection::WeaponAbility() {
    if (!IsFollowing) return;
    int a = world().random().rangeInt(1, 10);
    // Lets the release through in Level cases out of 10, so half the time at level 5.
    if (a > Level) return;
    // A Range weapon fires at whatever distance, a Close one only when near, an Escape one only
    // while avoiding.
    if (Range || (Close && near) || (Escape && IsAvoiding)) {
        // Cleared so that another call cannot release again before the next chase decision.
        IsFollowing = false;
        setDirection({0, 0});  // a released stick fires an armed power attack
        Invoke("afterAbility", 0.1f);
    }
}

void AiDirection::WeaponRepeat() {
    GameObject* target = PlayerOne.get();
    if (!chasing_ || IsAvoiding || !target) return;
    // Both sides are squared, which saves a square root.
    if ((FighterPoint(*target) - ownPoint()).sqrMagnitude() > repeatReach_ * repeatReach_) return;
    if (world().random().rangeInt(1, 10) > Level) return;
    setDirection({0, 0});
    Invoke("afterAbility", 0.1f);
}

// Ends the 0.1 s release by pushing the stick back to the aim of the last ordinary chase.
void AiDirection::afterAbility() {
    setDirection(DirPlayer);
}

void AiDirection::WaitForAvoid() {
    Invoke("AvoidEnd", 1.2f);
    IsAvoiding = true;
    // Escape weapons keep following, because WeaponAbility returns early without IsFollowing and
    // would not reach its avoiding case.
    if (!Escape) IsFollowing = false;
}

// The Invoke and InvokeRepeating calls name methods by these strings, so renaming one means
// changing both places.
void AiDirection::Describe(TypeBuilder<AiDirection>& t) {
    t.field("PlayerOne", &AiDirection::PlayerOne, "the fighter (its torso) this brain chases")
        .method("InitAi", &AiDirection::InitAi)
        .method("lul", &AiDirection::lul)
        .method("WeaponType", &AiDirection::WeaponType)
        .method("WeaponAbility", &AiDirection::WeaponAbility)
        .method("afterAbility", &AiDirection::afterAbility)
        .method("WeaponRepeat", &AiDirection::WeaponRepeat)
        .method("WaitForAvoid", &AiDirection::WaitForAvoid)
        .method("AvoidEnd", &AiDirection::AvoidEnd);
}

}  // namespace game
