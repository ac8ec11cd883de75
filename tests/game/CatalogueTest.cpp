// The content catalogue: its rows cover every number once, name art that exists, and a built
// weapon's template gives each side the objects and the behaviour its row names.
#include <gtest/gtest.h>

#include "GameFixture.hpp"
#include "engine/assets/Assets.hpp"
#include "state/Catalogue.hpp"
#include "weapons/WeaponMount.hpp"

namespace game::test {
namespace {

// Collects the row numbers while checking each row, then compares them with their positions, which
// catches gaps, duplicates and wrong order together.
TEST(Catalogue, EveryNumberHasOneRowWithItsArt) {
    Game g;
    const Catalogue& cat = Catalogue::Of(g.world());
    std::vector<int> weapons, arenas;
    for (const WeaponRow& r : cat.weapons()) {
        weapons.push_back(r.number);
        EXPECT_TRUE(g.engine->assets().hasArt(r.picture)) << "weapon " << r.number;
        EXPECT_FALSE(r.label.empty()) << "weapon " << r.number;
        // Row 0 stands for a random choice and may leave its object lists empty; a real weapon
        // needs names for both sides.
        if (r.number > 0) {
            EXPECT_FALSE(r.blue.empty() || r.red.empty()) << "weapon " << r.number;
        }
    }
    int random = 0;
    for (const ArenaRow& r : cat.arenas()) {
        arenas.push_back(r.number);
        EXPECT_TRUE(g.engine->assets().hasArt(r.preview)) << "arena " << r.number;
        EXPECT_EQ(r.survival, r.number < 0) << "arena " << r.number;
        random += r.random;
    }
    // Weapons 0 ("Random") to 33, arenas -2 and -1 (survival) to 41, in order, each once.
    for (size_t i = 0; i < weapons.size(); ++i)
        EXPECT_EQ(weapons[i], static_cast<int>(i));
    // The loop above also passes on a list cut short, even an empty one, so the count pins the
    // last number.
    EXPECT_EQ(weapons.size(), 34u);
    for (size_t i = 0; i < arenas.size(); ++i)
        EXPECT_EQ(arenas[i], static_cast<int>(i) - 2);
    EXPECT_EQ(arenas.size(), 44u);
    EXPECT_EQ(random, 1);
    // With the count of 1 above, this makes arena 21 the only random one.
    EXPECT_TRUE(cat.arena(21)->random);
    // The random draws take the 32 weapons, not "Random" and not the whip.
    std::vector<int> drawn = cat.drawnWeapons();
    // Stops the test here on a wrong size, since front() and back() are undefined on an empty
    // vector.
    ASSERT_EQ(drawn.size(), 32u);
    EXPECT_EQ(drawn.front(), 1);
    EXPECT_EQ(drawn.back(), 32);
}

TEST(Catalogue, EachBuiltWeaponGivesBothSidesTheObjectsAndBehaviourOfItsRow) {
    Game g;
    g.duel();
    int built = 0;
    for (const WeaponRow& row : Catalogue::Of(g.world()).weapons()) {
        // Rows without a built template are skipped, so the count at the end keeps the test from
        // passing with nothing checked.
        if (!row.built()) continue;
        ++built;
        for (const char* fighter : {"Perso", "Perso 2"}) {
            SCOPED_TRACE(row.label + " on " + fighter);
            sf::GameObject* f = g.find(fighter);
            ASSERT_NE(f, nullptr);
            const WeaponMount* mount = f->get<WeaponMount>();
            ASSERT_NE(mount, nullptr);
            // The mount decides the side, and with it which of the row's two name lists the
            // template receives and the checks below use.
            const std::vector<std::string>& names = mount->red ? row.red : row.blue;
            sf::GameObject* root = g.world().instantiate(row.weapon.name, f, mount->args(names));
            ASSERT_NE(root, nullptr);
            bool behaviour = false;
            for (const std::string& n : names) {
                // A listed name may be the template's root itself, which is compared first, or an
                // object below it.
                sf::GameObject* o = root->name == n ? root : root->findChild(n);
                ASSERT_NE(o, nullptr) << n;
                EXPECT_EQ(o->layer(), mount->layer) << n;
                // Every named object must exist on the mount's layer, but the behaviour need only
                // sit on one of them, so the flag gathers over the whole list.
                for (const auto& c : o->components())
                    if (auto* b = dynamic_cast<sf::Behaviour*>(c.get()))
                        behaviour |= b->type().name == row.behaviour;
            }
            EXPECT_TRUE(behaviour) << "no " << row.behaviour << " on the objects";
            // Removes the weapon so that the rows do not pile up on the same fighter.
            g.world().destroy(root);
        }
    }
    EXPECT_GE(built, 1);
}

}  // namespace
}  // namespace game::test
