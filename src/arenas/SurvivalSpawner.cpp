/*
 * At start it builds a pool of opponents under an inactive holder; each physics tick then does two
 * jobs in a fixed order. First one pooled opponent is tested against the leash, then, once the
 * cooldown has run out, the first idle one is placed if fewer are fighting than the score allows.
 * Both jobs end in bringIn, which gets its place from spawnPoint. An opponent's parent and active
 * flag tell fighting from waiting, so no separate list is kept.
 */
#include "arenas/SurvivalSpawner.hpp"

#include <algorithm>
#include <cmath>

#include "arenas/SurvivorMapGeneration.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "fighter/FighterMarkers.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

namespace {
// The height of a fighter from its feet (its root) to the top of its head, with a margin.
constexpr float kFighterHeight = 6.6f;
// How far above the highest human's torso the search for a surface starts: an opponent
// comes in at the humans' level, not on a platform high above them.
constexpr float kSearchAbove = 4;

// Any walking surface at a point: the course's own (no allocation), else the physics world's.
bool GroundAt(World& w, const SurvivorMapGeneration* course, Vec2 p) {
    // When there is a course its answer is final, even if it is false; the physics world is not
    // asked as well.
    if (course) return course->groundAt(p);
    if (!w.hasPhysics()) return false;
    Collider* c = w.physics().overlapPoint(p, layer::Bit(layer::kArena));
    return c && !c->isTrigger() && tag::IsGround(c->gameObject().tag);
}
}  // namespace

void SurvivalSpawner::OnStart() {
    World& w = world();
    course_ = w.findFirst<SurvivorMapGeneration>(true);
    if (GameObject* o = w.find("HPBarre")) {
        std::vector<barre*> bars = o->getInChildren<barre>(true);
        if (!bars.empty()) score_ = bars.front();
    }
    for (Human* h : w.findAll<Human>(false))
        if (auto* hp = h->gameObject().get<CharHP>()) humans_.push_back(hp);
    // Opponents are built under this inactive object, so they are not active in the hierarchy
    // until bringIn moves them out.
    GameObject* holder = w.createObject("Waiting", &gameObject());
    holder->setActive(false);
    waiting_ = holder;
    if (!Opponent) return;
    for (int i = 0; i < PoolSize; ++i) {
        GameObject* o = w.instantiate(Opponent.name, holder);
        // A template that cannot be built ends the loop, so the pool may hold fewer than PoolSize.
        if (!o) break;
        o->name += " " + std::to_string(i + 1);
        if (auto* life = o->get<UnitLife>()) pool_.push_back(life);
    }
}

int SurvivalSpawner::wanted() const {
    barre* b = score_.get();
    int points = b ? static_cast<int>(b->TimeRecord) : 0;
    // With the default values 13 points give 2 + 2 = 4 opponents, and from 18 points on the pool
    // size caps it at 5. A PointsPerOpponent of 0 or less turns the growth off.
    int extra = PointsPerOpponent > 0 ? points / PointsPerOpponent : 0;
    return std::min(PoolSize, FirstWave + extra);
}

float SurvivalSpawner::distanceToHumans(UnitLife& opponent) const {
    CharHP* own = opponent.Life.get();
    RigidBody* torso = own ? own->corps.get() : nullptr;
    // -1 also stands for an opponent without a torso. It can never exceed a leash of 0 or more, so
    // such an opponent is left alone.
    if (!torso) return -1;
    float best = -1;
    for (const Ref<CharHP>& r : humans_) {
        CharHP* hp = r.get();
        if (!hp || !hp->gameObject().activeInHierarchy() || !hp->corps) continue;
        float d = Distance(hp->corps->position(), torso->position());
        if (best < 0 || d < best) best = d;
    }
    return best;
}

void SurvivalSpawner::PhysicsTick() {
    // Nobody comes in once the run is over (until a continue brings the humans back).
    if (barre* b = score_.get(); b && b->STOP) return;
    GameObject* holder = waiting_.get();
    // One opponent a tick is checked for being left behind.
    if (!pool_.empty()) {
        // The index goes round the pool, so with five opponents each is checked every fifth tick.
        // This runs ahead of the cooldown, which does not delay it.
        leashNext_ = (leashNext_ + 1) % pool_.size();
        UnitLife* u = pool_[leashNext_].get();
        if (u && u->enabled() && u->gameObject().activeSelf() &&
            u->gameObject().parent() != holder && distanceToHumans(*u) > LeashDistance) {
            u->gameObject().setActive(false);  // its parts go back to their pose
            bringIn(*u);
        }
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    int fighting = 0;
    UnitLife* next = nullptr;
    for (Ref<UnitLife>& r : pool_) {
        UnitLife* u = r.get();
        if (!u) continue;
        GameObject& o = u->gameObject();
        // The active flag alone is not enough: an opponent under the holder can have its own flag
        // set while the inactive parent keeps it out.
        bool in = o.activeSelf() && o.parent() != holder;
        if (in)
            ++fighting;
        else if (!next && !u->dying())
            next = u;
    }
    if (!next || fighting >= wanted()) return;
    bringIn(*next);
    // Rounding keeps a quotient just under a whole number from losing a tick. The wait starts even
    // if bringIn found no place.
    cooldown_ = static_cast<int32_t>(std::lround(SpawnGap / Clock::kTickPeriod));
}

// Probes downwards in steps of 0.25 and returns the first height inside ground, at most one step
// below the real top. With no ground within 100 units it returns top - 100.
float SurvivalSpawner::surfaceBelow(float x, float top) {
    for (float y = top; y > top - 100; y -= 0.25f)
        if (GroundAt(world(), course_.get(), {x, y})) return y;
    return top - 100;
}

bool SurvivalSpawner::spawnPoint(Vec2& out) {
    Vec2 at[2];
    int n = 0;
    float highest = -1e9f;
    for (Ref<CharHP>& r : humans_) {
        CharHP* hp = r.get();
        // Only the first two active humans count, as `at` has room for two.
        if (!hp || !hp->gameObject().activeInHierarchy() || n == 2) continue;
        RigidBody* torso = hp->corps.get();
        at[n] = torso ? torso->position() : hp->gameObject().position().xy();
        highest = std::max(highest, at[n].y);
        ++n;
    }
    if (n == 0) return false;
    SurvivorMapGeneration* course = course_.get();
    // Keeps arrivals 3 units inside the ends; without a course the range is -32 to 32.
    float lo = (course ? course->courseStart() : -35) + 3;
    float hi = (course ? course->courseEnd() : 35) - 3;
    Random& r = world().random();
    int anchor = r.rangeInt(0, n - 1);
    float side = r.rangeInt(0, 1) == 0 ? -1.0f : 1.0f;
    float d = r.rangeFloat(MinDistance, MaxDistance);
    // A place fits when it is inside the course and at least MinDistance along x from both humans,
    // not just the one it was measured from.
    auto fits = [&](float x) {
        if (x < lo || x > hi) return false;
        for (int i = 0; i < n; ++i)
            if (std::fabs(x - at[i].x) < MinDistance) return false;
        return true;
    };
    float x = at[anchor].x + side * d;
    for (int attempt = 1; attempt < 4 && !fits(x); ++attempt) {
        // The retries are the anchor's other side, then the other human's drawn side, then that
        // human's opposite side. With one human the modulo leads back to the same one.
        int a = (anchor + attempt / 2) % n;
        float s = attempt % 2 == 1 ? -side : side;
        x = at[a].x + s * d;
    }
    if (!fits(x)) {
        // Hemmed in: the end of the course farther from the humans.
        float mean = n == 2 ? (at[0].x + at[1].x) / 2 : at[0].x;
        // With ends at -32 and 32 and a mean of 15, the distances are 47 and 17, so the left end
        // is taken. MinDistance is not checked again here.
        x = mean - lo > hi - mean ? lo : hi;
    }
    float surface = surfaceBelow(x, highest + kSearchAbove);
    // Drop from above the surface, lower where something overhangs it.
    float drop = DropHeight;
    for (float y = surface + 0.5f; y < surface + DropHeight + kFighterHeight; y += 0.5f)
        if (GroundAt(world(), course, {x, y})) {
            // An overhang 9 units above the surface leaves a drop of 9 - 6.6 = 2.4, so the head
            // starts below it. Under a lower one the drop stops at 0.3, keeping the feet above the
            // surface.
            drop = std::max(0.3f, y - surface - kFighterHeight);
            break;
        }
    out = {x, surface + drop};
    return true;
}

void SurvivalSpawner::bringIn(UnitLife& opponent) {
    Vec2 p;
    if (!spawnPoint(p)) return;
    GameObject& o = opponent.gameObject();
    // Only a first arrival still hangs under the holder; a returning opponent already belongs to
    // this object.
    if (o.parent() == waiting_.get()) o.setParent(&gameObject(), true);
    o.setPosition({p.x, p.y, o.position().z});
    opponent.Revive();
    if (GameObject* fx = ArrivalEffect.get()) {
        fx->setPosition({p.x, p.y + 3, fx->position().z});
        // Switching off first restarts the effect even if the previous arrival's is still showing.
        fx->setActive(false);
        fx->setActive(true);
    }
}

void SurvivalSpawner::Describe(TypeBuilder<SurvivalSpawner>& t) {
    t.field("Opponent", &SurvivalSpawner::Opponent, "the opponent template")
        .field("PoolSize", &SurvivalSpawner::PoolSize, "opponents that can fight at once, at most")
        .field("FirstWave", &SurvivalSpawner::FirstWave, "opponents fighting from the start")
        .field("PointsPerOpponent", &SurvivalSpawner::PointsPerOpponent,
               "one more opponent fights for every this many points")
        .field("SpawnGap", &SurvivalSpawner::SpawnGap, "seconds between two arrivals")
        .field("MinDistance", &SurvivalSpawner::MinDistance,
               "closest an opponent comes in to a human, along x")
        .field("MaxDistance", &SurvivalSpawner::MaxDistance, "farthest, along x")
        .field("DropHeight", &SurvivalSpawner::DropHeight,
               "height above the surface an opponent drops from")
        .field("ArrivalEffect", &SurvivalSpawner::ArrivalEffect,
               "shown where an opponent comes in (it hides itself)")
        .field("LeashDistance", &SurvivalSpawner::LeashDistance,
               "an opponent farther than this from every human is brought closer");
}

}  // namespace game
