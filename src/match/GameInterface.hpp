// What the program (the window, headless runs, tools, tests) sees of the game, so that it
// never reads a behaviour's fields: it sets a match up as the menu would, takes a snapshot of
// each fighter and of the round, lists the content that is built, and listens to the game's
// event stream.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "state/GameEvents.hpp"

namespace game {

// Who plays: two humans; blue against the computer; the computer on both sides; survival,
// one human or two partners against opponents that keep coming back.
enum class Players { Two, VersusComputer, ComputerBoth, Survival, SurvivalTwo };

// A match as the menu would choose it; an unset choice leaves the game state's own value.
struct MatchChoice {
    std::optional<int> arena;  // an arena number of the catalogue (its random row draws);
                               // survival: -1 or -2
    std::optional<bool> healthBars;
    struct Options {
        bool gravity = true, shield = true, damage = false;
    };
    std::optional<Options> options;
    std::optional<Players> players;
    int level = 5;                              // computer level 1..9
    std::optional<std::array<int, 2>> weapons;  // blue, red; 0 draws one
};

struct FighterSnapshot {
    EventSide side = EventSide::Blue;
    bool hasHead = false, hasTorso = false;
    Vec2 head, torso;
    float torsoAngle = 0;  // degrees, wrapped to (-180, 180]
    int feetCount = 0;
    Vec2 feet[2];
    float hp = 0;  // life, clamped to 0..1
    int colTime = 0;
    bool shield = false;
};

struct RoundSnapshot {
    int arena = 0;                       // the arena played (the drawn one when random)
    std::array<int, 2> weapons{0, 0};    // weapon numbers held by blue and red
    std::array<int, 2> victories{0, 0};  // rounds won so far
    bool endedByZone = false;            // a lethal zone of the arena ended the round
};

struct RunSnapshot {
    bool survival = false;  // the loaded match is a survival run
    bool ended = false;     // the humans' life is gone: the end-of-run screen is up
    float score = 0;        // points scored so far
    float best = 0;         // the best score stored
    int opponents = 0;      // opponents in the course (fighting or lying dead)
};

class GameInterface {
  public:
    explicit GameInterface(World& w) : w_(w) {}

    // --- the match ---
    // Puts the choice into the game state; false when there is no game state yet.
    bool apply(const MatchChoice& c) const;
    // Hands both fighters of the loaded match scene to the computer.
    void computerPlaysBoth() const;
    // The loaded scene is the menu (not just the game state).
    bool hasMenu() const;

    // --- content ---
    // The loaded scene equips the fighters with weapons at the start of a round.
    bool assignsWeapons() const;
    // With the match scene loaded: weapon `number` can be equipped on that side.
    bool weaponBuilt(int number, bool red) const;
    // Weapons built for both sides; duel arenas with a template (not the random one).
    std::vector<int> builtWeapons() const;
    std::vector<int> builtArenas() const;
    // What is wrong with the content catalogue's data; empty when it reads cleanly.
    std::string contentError() const;
    // A duel arena number the match can be set to: a built arena or the random one.
    bool arenaChoosable(int number) const;
    // A survival arena of the catalogue that is built.
    bool survivalArenaChoosable(int number) const;
    // The menu's label of a weapon number ("" when the catalogue has none).
    std::string weaponName(int number) const;

    // --- snapshots ---
    // The fighters of the scene, blue first; returns how many were written (at most 2).
    int fighters(FighterSnapshot out[2]) const;
    RoundSnapshot round() const;
    RunSnapshot run() const;
    // Starts a new survival run, as the end screen's "Replay Survival" does.
    void replayRun() const;

    // --- events ---
    GameEvents& listen(bool on = true) const { return GameEvents::Listen(w_, on); }
    GameEvents* events() const { return GameEvents::Of(w_); }

  private:
    World& w_;
};

}  // namespace game
