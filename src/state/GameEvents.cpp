/*
 * Builds game events and delivers them. Each Emit function, directly or through Placed, asks
 * GameEvents::Of for the world's stream, returns if there is none, fills in the fields its kind
 * uses and passes the event to push. There it is stamped with tick and scene and handed to the
 * subscribed listeners at once; while Listen is on, it is also stored in the ring until drained.
 * Fields an emitter leaves alone keep GameEvent's defaults.
 */
#include "state/GameEvents.hpp"

#include <cstring>

namespace game {

GameEvents& GameEvents::Listen(World& w, bool on) {
    GameEvents& e = w.addExtension<GameEvents>();
    e.listening_ = on;
    // Stopping discards events not yet drained, but keeps the dropped count and the subscribed
    // listeners.
    if (!on) e.first_ = e.count_ = 0;
    return e;
}

void GameEvents::Subscribe(World& w, GameEventListener* l) {
    GameEvents& e = w.addExtension<GameEvents>();
    // Subscribing the same listener twice has no further effect, so it gets each event once. A
    // null pointer, or a new listener when all four places are taken, is ignored.
    for (size_t i = 0; i < e.listenerCount_; ++i)
        if (e.listeners_[i] == l) return;
    if (l && e.listenerCount_ < kMaxListeners) e.listeners_[e.listenerCount_++] = l;
}

void GameEvents::Unsubscribe(World& w, GameEventListener* l) {
    // Looks the stream up without creating it, unlike Subscribe.
    GameEvents* e = w.extension<GameEvents>();
    if (!e) return;
    for (size_t i = 0; i < e->listenerCount_; ++i)
        if (e->listeners_[i] == l) {
            // The last listener fills the gap, so the order of calls can change: removing A from
            // A, B, C leaves C, B.
            e->listeners_[i] = e->listeners_[--e->listenerCount_];
            e->listeners_[e->listenerCount_] = nullptr;
            return;
        }
}

void GameEvents::push(const World& w, GameEvent e) {
    // e is push's own copy, so whatever tick or scene the caller set is overwritten here.
    e.tick = w.clock().tickCount;
    e.scene = w.activeScene().buildIndex;
    // Listeners come before the ring tests, so they receive events even when the ring is full or
    // not in use.
    for (size_t i = 0; i < listenerCount_; ++i)
        listeners_[i]->onGameEvent(e);
    if (!listening_) return;
    // A full ring keeps its 512 oldest events and drops the new one.
    if (count_ == kCapacity) {
        ++dropped_;
        return;
    }
    // The write position wraps: with first_ at 510 and 3 events waiting, the next goes to 513 %
    // 512 = 1.
    ring_[(first_ + count_) % kCapacity] = e;
    ++count_;
}

void SetEventName(GameEvent& e, const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    // Leaves room for the terminator: a text of 40 characters is cut to 31, and name[31] becomes
    // the zero. Null counts as length 0, which skips the copy and leaves an empty name.
    if (n >= GameEvent::kNameSize) n = GameEvent::kNameSize - 1;
    if (n) std::memcpy(e.name, text, n);
    e.name[n] = '\0';
}

void EmitHit(const World& w, EventSide attacker, EventSide victim, HitZone zone, float damage,
             const char* part, Vec2 position) {
    GameEvents* ev = GameEvents::Of(w);
    if (!ev) return;
    GameEvent e;
    e.kind = EventKind::Hit;
    e.side = attacker;
    e.victim = victim;
    e.zone = zone;
    e.damage = damage;
    e.position = position;
    SetEventName(e, part);
    ev->push(w, e);
}

void EmitPower(const World& w, EventSide side, int weapon, const char* ability) {
    GameEvents* ev = GameEvents::Of(w);
    if (!ev) return;
    GameEvent e;
    e.kind = EventKind::Power;
    e.side = side;
    e.weapon = weapon;
    SetEventName(e, ability);
    ev->push(w, e);
}

namespace {
void Placed(const World& w, EventKind kind, EventSide side, const char* name, Vec2 position) {
    GameEvents* ev = GameEvents::Of(w);
    if (!ev) return;
    GameEvent e;
    e.kind = kind;
    e.side = side;
    e.position = position;
    SetEventName(e, name);
    ev->push(w, e);
}
}  // namespace

void EmitSpawn(const World& w, EventSide side, const char* name, Vec2 position) {
    Placed(w, EventKind::Spawn, side, name, position);
}

void EmitExplosion(const World& w, EventSide side, const char* name, Vec2 position) {
    Placed(w, EventKind::Explosion, side, name, position);
}

void EmitHazard(const World& w, EventKind kind, EventSide side, const char* name, Vec2 position) {
    Placed(w, kind, side, name, position);
}

void EmitDeath(const World& w, EventSide side, EndCause cause) {
    GameEvents* ev = GameEvents::Of(w);
    if (!ev) return;
    GameEvent e;
    e.kind = EventKind::Death;
    e.side = side;
    e.cause = cause;
    ev->push(w, e);
}

void EmitOpponentDeath(const World& w, const char* name, int points, Vec2 position) {
    GameEvents* ev = GameEvents::Of(w);
    if (!ev) return;
    GameEvent e;
    e.kind = EventKind::Death;
    // Shares the Death kind with EmitDeath; the side tells an opponent from a fighter, and cause
    // stays at its default.
    e.side = EventSide::Opponent;
    e.points = points;
    e.position = position;
    SetEventName(e, name);
    ev->push(w, e);
}

void EmitRevive(const World& w, const char* name, Vec2 position) {
    Placed(w, EventKind::Revive, EventSide::Opponent, name, position);
}

void EmitRun(const World& w, float score, float best) {
    GameEvents* ev = GameEvents::Of(w);
    if (!ev) return;
    GameEvent e;
    e.kind = EventKind::Run;
    // Set explicitly because the default side is Arena, which would credit the arena with the run.
    e.side = EventSide::Unknown;
    e.score = score;
    e.best = best;
    ev->push(w, e);
}

void EmitRound(const World& w, EventSide winner, EndCause cause, int blueVictories,
               int redVictories) {
    GameEvents* ev = GameEvents::Of(w);
    if (!ev) return;
    GameEvent e;
    e.kind = EventKind::Round;
    e.side = winner;
    e.cause = cause;
    // The indices match the EventSide values, Blue 0 and Red 1.
    e.victories[0] = blueVictories;
    e.victories[1] = redVictories;
    ev->push(w, e);
}

const char* EventKindName(EventKind k) {
    switch (k) {
        case EventKind::Hit:
            return "hit";
        case EventKind::Power:
            return "power";
        case EventKind::Spawn:
            return "spawn";
        case EventKind::Explosion:
            return "explosion";
        case EventKind::Death:
            return "death";
        case EventKind::Round:
            return "round";
        case EventKind::Paralysis:
            return "paralysis";
        case EventKind::Break:
            return "break";
        case EventKind::Bounce:
            return "bounce";
        case EventKind::Jump:
            return "jump";
        case EventKind::Catch:
            return "catch";
        case EventKind::Revive:
            return "revive";
        case EventKind::Run:
            return "run";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new kind lacks a name.
    return "?";
}

const char* EventSideName(EventSide s) {
    switch (s) {
        case EventSide::Blue:
            return "blue";
        case EventSide::Red:
            return "red";
        case EventSide::Arena:
            return "arena";
        case EventSide::Opponent:
            return "opponent";
        case EventSide::Unknown:
            return "unknown";
    }
    // A value outside the enum gets the name of GameEvent's default side; HitZoneName likewise
    // falls back to its default zone, limb.
    return "arena";
}

const char* HitZoneName(HitZone z) {
    switch (z) {
        case HitZone::Head:
            return "head";
        case HitZone::Torso:
            return "torso";
        case HitZone::Limb:
            return "limb";
        case HitZone::Weak:
            return "weak";
    }
    return "limb";
}

const char* EndCauseName(EndCause c) {
    return c == EndCause::Zone ? "zone" : "life";
}

}  // namespace game
