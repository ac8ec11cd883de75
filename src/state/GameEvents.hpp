// The game's event stream: hits, power attacks, what they spawn, explosions, deaths and round
// ends, for whoever listens (headless --events, tests, tools). Nobody listening costs one
// pointer test per emit site; listening costs a copy into a fixed ring, never an allocation.
//
// Emit through the free functions below (EmitHit, EmitPower, ...): they look the stream up and
// return at once when nobody listens. A listener drains the ring after each physics tick.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"

namespace game {

using sf::Vec2;
using sf::World;

enum class EventKind : uint8_t {
    Hit,
    Power,
    Spawn,
    Explosion,
    Death,
    Round,
    // What a hazard did: a figure paralysed or dropped, a block broken, a bounce, a launch.
    Paralysis,
    Break,
    Bounce,
    Jump,
    // Survival: an opponent back in the course, the end of a run.
    Revive,
    Run,
    // A thrown or launched weapon caught: back in the hand, or a hook on what it grabbed.
    Catch
};
// Who did it or whom it concerns. Arena: the arena itself (a lethal zone, a hazard); Unknown:
// not known where the event happens (an effect object that any owner may show). Opponent: a
// survival opponent (named by the event).
enum class EventSide : int8_t { Unknown = -2, Arena = -1, Blue = 0, Red = 1, Opponent = 2 };
// Where a hit landed: the head, the trunk, an arm or leg, or the weak point.
enum class HitZone : uint8_t { Head, Torso, Limb, Weak };
// How a fighter died or a round ended.
enum class EndCause : uint8_t { Life, Zone };

struct GameEvent {
    static constexpr size_t kNameSize = 32;

    int64_t tick = 0;
    int32_t scene = -1;  // build index of the scene it happened in
    EventKind kind = EventKind::Hit;
    EventSide side = EventSide::Arena;    // hit: attacker; power, spawn, explosion: owner;
                                          // death: who died; round: the winner; paralysis,
                                          // bounce, jump: the fighter it happened to
    EventSide victim = EventSide::Arena;  // hit only
    HitZone zone = HitZone::Limb;         // hit only
    EndCause cause = EndCause::Life;      // death, round
    float damage = 0;                     // hit: life taken
    int32_t weapon = 0;                   // power: weapon number
    int32_t victories[2] = {0, 0};        // round: the counters after it
    int32_t points = 0;                   // an opponent's death: the points it scored
    float score = 0, best = 0;            // run: its score and the best score stored
    Vec2 position;                        // spawn, explosion and the hazards' events
    char name[kNameSize] = {};            // power: ability (may be empty); others: the object
                                          // (an opponent's death and revive: the opponent)
};

// Something in the game that reacts to events as they happen: the match's feedback drawing.
// It is called inside the tick that emits, so it only draws and remembers; it never touches
// bodies, the match's state or the run's random draws.
class GameEventListener {
  public:
    virtual void onGameEvent(const GameEvent& e) = 0;

  protected:
    ~GameEventListener() = default;
};

class GameEvents : public sf::WorldExtension {
  public:
    static constexpr size_t kCapacity = 512;
    static constexpr size_t kMaxListeners = 4;

    // The stream of a world when someone listens (or a listener is subscribed), else null.
    static GameEvents* Of(const World& w) {
        GameEvents* e = w.extension<GameEvents>();
        return e && (e->listening_ || e->listenerCount_ > 0) ? e : nullptr;
    }
    // Starts (or stops) listening to a world's events.
    static GameEvents& Listen(World& w, bool on = true);
    // Hands every event to `l` as it is emitted, until unsubscribed (at most kMaxListeners).
    static void Subscribe(World& w, GameEventListener* l);
    static void Unsubscribe(World& w, GameEventListener* l);

    // Appends an event stamped with the world's tick and scene. A full ring drops the event
    // and counts it: drain after every tick.
    void push(const World& w, GameEvent e);
    // Hands every event in order to `fn` and empties the ring.
    template <class F>
    void drain(F&& fn) {
        for (size_t i = 0; i < count_; ++i)
            fn(ring_[(first_ + i) % kCapacity]);
        first_ = (first_ + count_) % kCapacity;
        count_ = 0;
    }
    size_t pending() const { return count_; }
    int64_t dropped() const { return dropped_; }
    bool listening() const { return listening_; }

  private:
    std::array<GameEvent, kCapacity> ring_{};
    size_t first_ = 0, count_ = 0;
    int64_t dropped_ = 0;
    bool listening_ = false;
    std::array<GameEventListener*, kMaxListeners> listeners_{};
    size_t listenerCount_ = 0;
};

// Copies at most kNameSize - 1 characters of `text` (null: empty).
void SetEventName(GameEvent& e, const char* text);

// --- emit sites ---
// `part`: the struck body part's object name, at `position`.
void EmitHit(const World& w, EventSide attacker, EventSide victim, HitZone zone, float damage,
             const char* part = nullptr, Vec2 position = {});
// `ability`: the name of the drawn ability, or null for a weapon with one power attack.
void EmitPower(const World& w, EventSide side, int weapon, const char* ability = nullptr);
void EmitSpawn(const World& w, EventSide side, const char* name, Vec2 position);
void EmitExplosion(const World& w, EventSide side, const char* name, Vec2 position);
// A hazard's effect (Paralysis, Break, Bounce or Jump) at `position`; `side`: the fighter it
// happened to, Arena when none. Catch (a weapon's): `side` the weapon's owner, `name` what
// caught it or what it caught.
void EmitHazard(const World& w, EventKind kind, EventSide side, const char* name, Vec2 position);
void EmitDeath(const World& w, EventSide side, EndCause cause);
// Survival: an opponent's death and the points it scored, its return into the course (at
// `position`), and the end of a run.
void EmitOpponentDeath(const World& w, const char* name, int points, Vec2 position);
void EmitRevive(const World& w, const char* name, Vec2 position);
void EmitRun(const World& w, float score, float best);
void EmitRound(const World& w, EventSide winner, EndCause cause, int blueVictories,
               int redVictories);

// Names as --events prints them.
const char* EventKindName(EventKind k);
const char* EventSideName(EventSide s);
const char* HitZoneName(HitZone z);
const char* EndCauseName(EndCause c);

}  // namespace game
