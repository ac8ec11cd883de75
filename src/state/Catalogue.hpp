// The content catalogue: one row per weapon and one per arena, read from the data files
// templates/catalogue_weapons.json and templates/catalogue_arenas.json. Every table that
// needs these facts (weapon assignment and its random draw, match setup and the arena draw,
// the menu's labels, pictures, previews and locks, the opponent's weapon classes, the program's
// checks) reads them here; no C++ table repeats them.
//
// Each row is an object of a catalogue file carrying one WeaponEntry or ArenaEntry, whose
// fields are the row's columns (the loader checks them like any behaviour's fields). The
// catalogue of a world is read once, on first use.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/core/World.hpp"

namespace game {

using namespace sf;

struct WeaponRow {
    int32_t number = 0;                  // the value of weaponB / weaponR; 0 is "Random"
    std::string label;                   // the menu's text for it
    float fontSize = 29;                 // of that text
    std::string picture;                 // art of the menu picture
    TemplateRef weapon;                  // the weapon's objects for one side; none: not built yet
    std::vector<std::string> blue, red;  // object names the template gets on each side
    std::string behaviour;               // the weapon behaviour class on those objects
    bool close = false, range = false, escape = false;  // the opponent's classes
    bool drawn = true;                                  // the random weapon draw may take it
    // A power attack that is ready again at once from point-blank range (no cooldown): the
    // computer lets go again every repeatRelease seconds while the fighter it chases is within
    // repeatReach (0: only once per chase).
    float repeatRelease = 0, repeatReach = 0;
    bool built() const { return static_cast<bool>(weapon); }
};

// One change of the arena's boundaries (boundary n is GameBegin's LimiteDeLaMap[n]).
struct BoundaryChange {
    enum class Op { Move, Off, AllOff, Place, SetX, SetY, ScaleX };
    Op op = Op::Off;
    int32_t boundary = 0;
    Vec3 value;  // Move: offset in the boundary's own axes; Place: position; SetX/SetY/ScaleX: x
};

struct ArenaRow {
    int32_t number = 0;   // the value of map / mapSurvival
    std::string title;    // the menu preview's caption
    std::string preview;  // art of the menu preview
    TemplateRef arena;    // the arena; none: not built yet
    Color skyStart, skyEnd;
    bool clouds = true;
    bool fullMoon = false, halfMoon = false;
    std::vector<BoundaryChange> boundaries;  // applied in order
    bool hasSkyScale = false, hasSkyPosition = false;
    Vec3 skyScale, skyPosition;    // of the sky strip
    bool random = false;           // choosing it draws an arena at random each round
    bool drawn = true;             // the random arena draw may take it
    bool needsHealthBars = false;  // played with health bars; drawn only when they are on
    bool survival = false;         // a survival arena: no victory counters or health bars
    bool built() const { return static_cast<bool>(arena); }
};

// A row of the weapon catalogue file.
class WeaponEntry : public Behaviour, public WeaponRow {
  public:
    static void Describe(TypeBuilder<WeaponEntry>& t);
};

// A row of the arena catalogue file.
class ArenaEntry : public Behaviour, public ArenaRow {
  public:
    static void Describe(TypeBuilder<ArenaEntry>& t);
};

class Catalogue : public WorldExtension {
  public:
    static constexpr const char* kWeaponFile = "catalogue_weapons";
    static constexpr const char* kArenaFile = "catalogue_arenas";

    // The world's catalogue, read from its data on first use (empty without data).
    static const Catalogue& Of(World& w);
    // The same, to change: for tests and tools that stage content in one world.
    static Catalogue& Edit(World& w);

    // Rows in number order.
    const std::vector<WeaponRow>& weapons() const { return weapons_; }
    const std::vector<ArenaRow>& arenas() const { return arenas_; }
    std::vector<WeaponRow>& weapons() { return weapons_; }  // to change rows, not numbers
    std::vector<ArenaRow>& arenas() { return arenas_; }
    const WeaponRow* weapon(int number) const;
    const ArenaRow* arena(int number) const;
    WeaponRow* weapon(int number);
    ArenaRow* arena(int number);

    // The weapons the random draw may take, in number order.
    std::vector<int> drawnWeapons() const;
    // The menu's arrows: the next weapon number, or the next duel arena (number >= 0) or
    // survival arena, in catalogue order, wrapping at both ends.
    int stepWeapon(int current, int step) const;
    int stepArena(int current, int step, bool survival = false) const;
    // The survival arena a survival run starts on (the one numbered nearest 0).
    int firstSurvivalArena() const;
    // The highest duel arena number (the top of the random arena draw's range).
    int lastArena() const;
    // What went wrong reading the data (a file that failed to build, a number twice); empty
    // when nothing did. The rows that could be read are kept.
    const std::string& error() const { return error_; }

  private:
    void load(World& w);
    bool loaded_ = false;
    std::string error_;
    std::vector<WeaponRow> weapons_;
    std::vector<ArenaRow> arenas_;
};

}  // namespace game
