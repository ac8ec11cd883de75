/*
 * Loads weapon and arena rows from two data files into vectors kept sorted by number, then answers
 * lookups and menu steps from them. Edit triggers the load on the first call for a world and Of
 * goes through it; load instantiates each file in a temporary world, from which ReadRows copies
 * the rows. The binary searches in FindRow and Step rest on the sorted order, so a row's number
 * must not change once it is stored. A file that cannot be built or a repeated number is logged,
 * and the first such message stays in error_.
 */
#include "state/Catalogue.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/physics/RigidBody.hpp"

namespace game {

namespace {

// A boundary change is written as a short list: ["move", n, dx, dy, dz] (in the boundary's
// own axes), ["off", n], ["allOff"], ["place", n, x, y, z], ["x", n, x], ["y", n, y],
// ["scaleX", n, sx].
void ReadBoundaryChange(BoundaryChange& c, FieldSource& s) {
    if (!s.isArray() || s.size() == 0) s.fail("expected [\"op\", boundary, values...]");
    const std::string op = s.at(0).asString();
    // n counts the operation name too: "move" wants 5 elements, and its message speaks of 4 values
    // after the name.
    auto want = [&](size_t n) {
        if (s.size() != n)
            s.fail("\"" + op + "\" takes " + std::to_string(n - 1) + " values after it");
    };
    // Positions, moves and scales within the world's extent: a number such as 1e39 would
    // turn into infinity when narrowed.
    auto number = [&](size_t i) {
        float v = 0;
        ReadFloatIn(v, s.at(i), -kMaxWorldExtent, kMaxWorldExtent);
        return v;
    };
    auto boundary = [&] {
        // Checked while still 64 bits wide, so a huge number cannot wrap into a valid index when
        // narrowed. Indices 0 to 31 pass.
        int64_t b = s.at(1).asInteger();
        if (b < 0 || b > 31) s.fail("boundary index out of range");
        c.boundary = static_cast<int32_t>(b);
    };
    if (op == "allOff") {
        want(1);
        c.op = BoundaryChange::Op::AllOff;
    } else if (op == "off") {
        want(2);
        boundary();
        c.op = BoundaryChange::Op::Off;
    } else if (op == "move" || op == "place") {
        want(5);
        boundary();
        c.op = op == "move" ? BoundaryChange::Op::Move : BoundaryChange::Op::Place;
        c.value = {number(2), number(3), number(4)};
    } else if (op == "x" || op == "y" || op == "scaleX") {
        want(3);
        boundary();
        c.op = op == "x"   ? BoundaryChange::Op::SetX
               : op == "y" ? BoundaryChange::Op::SetY
                           : BoundaryChange::Op::ScaleX;
        // All three operations keep their single number in value.x, SetY included: ["y", 3, 2.5]
        // gives boundary 3 and value {2.5, 0, 0}.
        c.value = {number(2), 0, 0};
    } else {
        s.fail("unknown boundary change \"" + op + "\" (move, off, allOff, place, x, y, scaleX)");
    }
}

template <class Row>
const Row* FindRow(const std::vector<Row>& rows, int number) {
    // Binary search for the first row whose number is not below the one asked for. That row may be
    // a different one, hence the equality test: with rows 1, 3 and 5, asking for 4 lands on 5 and
    // yields null.
    auto it = std::lower_bound(rows.begin(), rows.end(), number,
                               [](const Row& r, int n) { return r.number < n; });
    return it != rows.end() && it->number == number ? &*it : nullptr;
}

// The next number of `numbers` (sorted) after `current` in direction `step`, wrapping.
int Step(const std::vector<int>& numbers, int current, int step) {
    // Only the sign of step counts, not its size, and current need not be in the list. An empty
    // list leaves current as it is.
    if (numbers.empty()) return current;
    if (step > 0) {
        // The first number strictly above current: in {1, 3, 5}, 3 leads to 5, 4 also leads to 5,
        // and 5 wraps to 1.
        auto it = std::upper_bound(numbers.begin(), numbers.end(), current);
        return it == numbers.end() ? numbers.front() : *it;
    }
    // Finds current itself or the first number above it, so the element before is the next lower
    // one: in {1, 3, 5}, 3 leads to 1, 4 leads to 3, and 1 wraps to 5.
    auto it = std::lower_bound(numbers.begin(), numbers.end(), current);
    return it == numbers.begin() ? numbers.back() : *(it - 1);
}

template <class Row, class Entry>
void ReadRows(World& tmp, const char* file, std::vector<Row>& out, std::string& error) {
    auto fail = [&](const std::string& what) {
        LogError("catalogue: " + what);
        if (error.empty()) error = what;
    };
    GameObject* root = tmp.instantiate(file);
    if (!root) {
        fail(std::string("templates/") + file + ".json could not be read (see above)");
        return;
    }
    for (Entry* e : root->getInChildren<Entry>(true)) {
        // Seen through its Row base, the entry is copied below as plain columns, without its
        // behaviour part.
        const Row& row = *e;
        if (FindRow(out, row.number)) {
            fail(std::string("templates/") + file + ".json: number " + std::to_string(row.number) +
                 " appears twice; the first row holds");
            continue;
        }
        // Inserting at the sorted place keeps the order whatever the file's order is; the
        // duplicate test for the next entry already depends on it. With 1 and 5 stored, 3 goes
        // between them.
        auto at = std::lower_bound(out.begin(), out.end(), row.number,
                                   [](const Row& r, int n) { return r.number < n; });
        out.insert(at, row);
    }
}

}  // namespace

void WeaponEntry::Describe(TypeBuilder<WeaponEntry>& t) {
    t.field("number", &WeaponRow::number, "weapon number (0: Random)")
        .field("label", &WeaponRow::label, "the menu's text")
        .field("fontSize", &WeaponRow::fontSize, "font size of the menu's text")
        .field("picture", &WeaponRow::picture, "art of the menu picture")
        .field("weapon", &WeaponRow::weapon,
               "template of one side's weapon objects; null: not built yet")
        .field("blue", &WeaponRow::blue, "names of the blue fighter's weapon objects")
        .field("red", &WeaponRow::red, "names of the red fighter's weapon objects")
        .field("behaviour", &WeaponRow::behaviour, "weapon behaviour on those objects")
        .field("close", &WeaponRow::close, "the computer opponent's close-range class")
        .field("range", &WeaponRow::range, "ranged class")
        .field("escape", &WeaponRow::escape, "its power attack also serves to escape")
        .field("drawn", &WeaponRow::drawn, "the random weapon draw may take it")
        .field("repeatRelease", &WeaponRow::repeatRelease,
               "seconds between the computer's further releases within repeatReach (0: none)")
        .field("repeatReach", &WeaponRow::repeatReach,
               "distance to the chased fighter within which the computer lets go again");
}

void ArenaEntry::Describe(TypeBuilder<ArenaEntry>& t) {
    t.field("number", &ArenaRow::number, "arena number (negative: survival)")
        .field("title", &ArenaRow::title, "caption of the menu preview")
        .field("preview", &ArenaRow::preview, "art of the menu preview")
        .field("arena", &ArenaRow::arena, "the arena's template; null: not built yet")
        .field("skyStart", &ArenaRow::skyStart, "sky gradient, top (also the background)")
        .field("skyEnd", &ArenaRow::skyEnd, "sky gradient, horizon")
        .field("clouds", &ArenaRow::clouds, "the drifting clouds stay on")
        .field("fullMoon", &ArenaRow::fullMoon)
        .field("halfMoon", &ArenaRow::halfMoon)
        .custom(
            "boundaries",
            [](ArenaEntry& e, FieldSource& s) {
                if (!s.isArray()) s.fail("expected a list of boundary changes");
                e.boundaries.resize(s.size());
                for (size_t i = 0; i < s.size(); ++i)
                    ReadBoundaryChange(e.boundaries[i], s.at(i));
            },
            "boundary changes",
            "[\"move\", n, dx, dy, dz], [\"off\", n], [\"allOff\"], [\"place\", n, x, y, z], "
            "[\"x\", n, x], [\"y\", n, y], [\"scaleX\", n, sx]")
        .custom(
            "skyScale",
            [](ArenaEntry& e, FieldSource& s) {
                FieldCodec<Vec3>::read(e.skyScale, s);
                // Records that the key was present, since the vector's value alone could not tell
                // a given scale from the default one.
                e.hasSkyScale = true;
            },
            "vec3", "scale of the sky strip (kept as authored when absent)")
        .custom(
            "skyPosition",
            [](ArenaEntry& e, FieldSource& s) {
                FieldCodec<Vec3>::read(e.skyPosition, s);
                e.hasSkyPosition = true;
            },
            "vec3", "position of the sky strip")
        .field("random", &ArenaRow::random, "choosing it draws an arena each round")
        .field("drawn", &ArenaRow::drawn, "the random arena draw may take it")
        .field("needsHealthBars", &ArenaRow::needsHealthBars,
               "always played with health bars; drawn only when they are on")
        .field("survival", &ArenaRow::survival, "a survival arena");
}

const Catalogue& Catalogue::Of(World& w) {
    return Edit(w);
}

Catalogue& Catalogue::Edit(World& w) {
    Catalogue& c = w.addExtension<Catalogue>();
    if (!c.loaded_) {
        // Set before reading, so the data is read at most once per world; a load that fails is not
        // tried again on the next access.
        c.loaded_ = true;
        c.load(w);
    }
    return c;
}

void Catalogue::load(World& w) {
    // Without a scene source the catalogue stays empty and error_ stays blank. As loaded_ is
    // already set, a source that arrives later is not read.
    if (!w.sceneSource()) return;
    // The rows are built into a world of their own and copied out.
    Services s;
    // The temporary world shares only the scene source; its other services keep their defaults. It
    // is destroyed when load returns, which is why the rows are copied.
    s.scenes = w.sceneSource();
    World rows(s);
    ReadRows<WeaponRow, WeaponEntry>(rows, kWeaponFile, weapons_, error_);
    ReadRows<ArenaRow, ArenaEntry>(rows, kArenaFile, arenas_, error_);
}

std::vector<int> Catalogue::drawnWeapons() const {
    std::vector<int> out;
    // Number 0 is the Random choice itself, so it is left out even if its drawn column keeps the
    // default of true.
    for (const WeaponRow& r : weapons_)
        if (r.drawn && r.number > 0) out.push_back(r.number);
    return out;
}

const WeaponRow* Catalogue::weapon(int number) const {
    // Points into weapons_, so adding or removing rows invalidates it. An unknown number gives
    // null.
    return FindRow(weapons_, number);
}

const ArenaRow* Catalogue::arena(int number) const {
    return FindRow(arenas_, number);
}

WeaponRow* Catalogue::weapon(int number) {
    // The cast only restores write access: weapons_ is not const here, but FindRow takes and
    // returns const.
    return const_cast<WeaponRow*>(FindRow(weapons_, number));
}

ArenaRow* Catalogue::arena(int number) {
    return const_cast<ArenaRow*>(FindRow(arenas_, number));
}

int Catalogue::stepWeapon(int current, int step) const {
    std::vector<int> numbers;
    // Row 0 is included, so the menu's arrows also pass through Random.
    for (const WeaponRow& r : weapons_)
        numbers.push_back(r.number);
    return Step(numbers, current, step);
}

int Catalogue::stepArena(int current, int step, bool survival) const {
    std::vector<int> numbers;
    // The survival flag picks the group, not the number's sign, and each group wraps within
    // itself.
    for (const ArenaRow& r : arenas_)
        if (r.survival == survival) numbers.push_back(r.number);
    return Step(numbers, current, step);
}

int Catalogue::firstSurvivalArena() const {
    // The flag any is needed because survival numbers are negative: with only -5 and -4, comparing
    // against the initial -1 would reject both, whereas the first row found now replaces it and
    // the result is -4. Without survival arenas the result is -1.
    int best = -1;
    bool any = false;
    for (const ArenaRow& r : arenas_)
        if (r.survival && (!any || r.number > best)) {
            best = r.number;
            any = true;
        }
    return best;
}

int Catalogue::lastArena() const {
    // The last row has the highest number because the rows are sorted; negative survival numbers
    // come before the duel arenas.
    return arenas_.empty() ? 0 : arenas_.back().number;
}

}  // namespace game
