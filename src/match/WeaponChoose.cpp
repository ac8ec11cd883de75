/*
 * OnStart draws a weapon for each side whose setting is 0, switches on the chosen costumes, equips
 * both fighters and then destroys the removable objects that are still inactive. That order
 * matters: a costume switched on after the clean-up would already be gone. The object removes
 * itself shortly afterwards through Destrox, which is invoked by its registered name.
 */
#include "match/WeaponChoose.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "match/SurvivalLayers.hpp"
#include "state/Catalogue.hpp"
#include "state/Markers.hpp"
#include "weapons/WeaponMount.hpp"

namespace game {

namespace {

// Searches depth first, starting with o itself, and returns the first match, so of two objects
// with one name the earlier branch wins.
GameObject* FindBelow(GameObject& o, const std::string& name) {
    if (o.name == name) return &o;
    for (GameObject* c : o.children())
        if (GameObject* f = FindBelow(*c, name)) return f;
    return nullptr;
}

// MoveToPartnersLayers handles a single object, so the whole tree is walked here.
void MoveTree(GameObject& o) {
    MoveToPartnersLayers(o);
    for (GameObject* c : o.children())
        MoveTree(*c);
}

}  // namespace

void weaponChoose::OnStart() {
    World& w = world();
    const Catalogue& cat = Catalogue::Of(w);
    const std::vector<int> drawn = cat.drawnWeapons();
    SkinChoose = GameManager::instance(w);
    Choose1 = Choose2 = static_cast<int32_t>(drawn.size());
    GameManager* gm = SkinChoose.get();
    if (!gm) return;
    Random& r = w.random();
    // Only weapons that are built can be drawn (while any is).
    bool anyBuilt = false;
    for (int n : drawn)
        if (const WeaponRow* row = cat.weapon(n); row && row->built()) anyBuilt = true;
    // Takes an index into drawn, not a weapon number. When no weapon is built every index passes,
    // so the draw below still ends.
    auto usable = [&](int choose) {
        const WeaponRow* row = cat.weapon(drawn[static_cast<size_t>(choose)]);
        return !anyBuilt || (row && row->built());
    };
    // Each draw is uniform over the drawable weapons; Choose is the drawn number - 1.
    auto draw = [&] {
        // With nothing to draw from this gives 0, which is not below the count of 0, so equip is
        // later called with number 0.
        if (drawn.empty()) return 0;
        int c = r.rangeInt(0, static_cast<int>(drawn.size()) - 1);
        // Drawing again after a miss keeps the built weapons equally likely. With drawn holding 1,
        // 2 and 4 and weapon 2 not built, index 1 is rejected and index 2 returns 3, for weapon 4.
        // The guard bounds the loop.
        for (int guard = 0; !usable(c) && guard < 100000; ++guard)
            c = r.rangeInt(0, static_cast<int>(drawn.size()) - 1);
        return drawn[static_cast<size_t>(c)] - 1;
    };
    if (gm->weaponB == 0) Choose1 = draw();
    if (gm->weaponR == 0) {
        // Red draws even when blue's weapon then replaces the result; skipping this draw would
        // shift the random values that follow.
        Choose2 = draw();
        if (gm->weaponB == 0 && gm->RandomSameWeapon) {
            const WeaponRow* same = cat.weapon(Choose1 + 1);
            if (!anyBuilt || (same && same->built())) Choose2 = Choose1;
        }
    }
    for (SkinBleu* s : w.findAll<SkinBleu>(true))
        if (s->num == gm->AccesorieB) s->gameObject().setActive(true);
    for (SkinRouge* s : w.findAll<SkinRouge>(true))
        if (s->num == gm->AccesorieR) s->gameObject().setActive(true);
    const int drawnCount = static_cast<int>(drawn.size());
    // A chosen number wins over a drawn one. A setting of 3 equips weapon 3, and so does a setting
    // of 0 with Choose1 at 2, since Choose1 is one less than the number.
    equip(Player1.get(),
          gm->weaponB != 0       ? gm->weaponB
          : Choose1 < drawnCount ? Choose1 + 1
                                 : 0,
          false);
    equip(Player2.get(),
          gm->weaponR != 0       ? gm->weaponR
          : Choose2 < drawnCount ? Choose2 + 1
                                 : 0,
          true);
    // Whatever is inactive by now was neither chosen nor switched on, either itself or through a
    // parent.
    for (Effacable* e : w.findAll<Effacable>(true))
        if (!e->gameObject().activeInHierarchy()) w.destroy(&e->gameObject());
    Invoke("Destrox", 0.1f);
}

// Instances the weapon's template on the fighter and switches its objects on.
void weaponChoose::equip(GameObject* fighter, int number, bool red) {
    // A number without a built row leaves the fighter without a new weapon and logs nothing; only
    // a missing WeaponMount is reported.
    const WeaponRow* row = Catalogue::Of(world()).weapon(number);
    if (!fighter || !row || !row->built()) return;
    WeaponMount* mount = fighter->get<WeaponMount>();
    if (!mount) {
        LogWarning("weaponChoose: fighter '" + fighter->name + "' has no WeaponMount");
        return;
    }
    // The side's names serve twice: the mount turns them into the template's arguments, and the
    // objects bearing them are switched on below. A name that is not found is skipped.
    const std::vector<std::string>& names = red ? row->red : row->blue;
    GameObject* root = world().instantiate(row->weapon.name, fighter, mount->args(names));
    if (!root) return;
    for (const std::string& n : names)
        if (GameObject* o = FindBelow(*root, n)) o->setActive(true);
    // Whether or not match setup has moved the partners' layers yet.
    GameManager* gm = SkinChoose.get();
    // In two-player survival the second human plays on the blue side, so red's new weapon has to
    // change layers with its whole tree.
    if (red && gm && gm->Survival && gm->TwoPlayerSurvival) MoveTree(*root);
}

void weaponChoose::Describe(TypeBuilder<weaponChoose>& t) {
    t.field("Player1", &weaponChoose::Player1, "the blue fighter's root (with its WeaponMount)")
        .field("Player2", &weaponChoose::Player2, "the red fighter's root")
        .method("Destrox", &weaponChoose::Destrox);
}

}  // namespace game
