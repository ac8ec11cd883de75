/*
 * Looks components up by type and checks that the answer is the pointer dynamic_cast would give,
 * for the exact class, a base class and a separate interface. Three objects hold different mixes
 * of components, and the same lookups run twice because the first pass fills lookup tables that
 * the second one reads. Both passes must agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Fixture.hpp"

namespace sf {
namespace {

struct Plain : Component {
    const char* kindName() const override { return "Plain"; }
};
struct Derived : Plain {
    const char* kindName() const override { return "Derived"; }
};
// A second base, so that the component and its interface lie at different addresses.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// A lookup by Listener must return the address of that part, not of the component, so the pointer
// has to be adjusted.
struct Listening : Component, Listener {
    const char* kindName() const override { return "Listening"; }
};
// Many classes, more than a lookup table for one type has room for.
template <int N>
struct Many : Component {
    const char* kindName() const override { return "Many"; }
};

// Adds Many<0>, Many<1> and so on, in order. Each number makes a class of its own.
template <int... N>
void AddMany(World& w, GameObject* o, std::integer_sequence<int, N...>) {
    (w.addComponent<Many<N>>(o), ...);
}

TEST(ComponentLookupTest, GetGivesWhatDynamicCastGives) {
    test::TestWorld w;
    GameObject* o = w->createObject("o");
    Derived* d = w->addComponent<Derived>(o);
    Listening* l = w->addComponent<Listening>(o);
    GameObject* other = w->createObject("other");
    w->addComponent<Plain>(other);
    Listening* l2 = w->addComponent<Listening>(other);
    GameObject* crowd = w->createObject("crowd");
    AddMany(*w, crowd, std::make_integer_sequence<int, 80>{});
    // Added after the 80 others, so the lookup must get past all of them to find it.
    Listening* l3 = w->addComponent<Listening>(crowd);

    for (int pass = 0; pass < 2; ++pass) {  // the first pass fills the tables, the second reads
        SCOPED_TRACE(pass);
        EXPECT_EQ(o->get<Derived>(), d);
        EXPECT_EQ(o->get<Plain>(), d);
        EXPECT_EQ(o->get<Listener>(), static_cast<Listener*>(l));
        EXPECT_EQ(other->get<Listener>(), static_cast<Listener*>(l2));
        EXPECT_EQ(other->get<Derived>(), nullptr);
        EXPECT_NE(crowd->get<Many<79>>(), nullptr);
        EXPECT_EQ(crowd->get<Listener>(), static_cast<Listener*>(l3));
        std::vector<Component*> all;
        o->getAll(all);
        // Every component derives from Component, so asking for that type returns the full list.
        EXPECT_EQ(all.size(), o->components().size());
        std::vector<Listener*> listeners;
        // getAll appends to the vector: the three calls collect one listener per object, in call
        // order.
        o->getAll(listeners);
        other->getAll(listeners);
        crowd->getAll(listeners);
        EXPECT_EQ(listeners, (std::vector<Listener*>{l, l2, l3}));
    }
    // Writing through the interface and reading through the component shows that both reach the
    // same object.
    o->get<Listener>()->heard = 3;
    EXPECT_EQ(l->heard, 3);
}

}  // namespace
}  // namespace sf
