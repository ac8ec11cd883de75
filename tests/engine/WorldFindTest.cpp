#include <gtest/gtest.h>

#include "Fixture.hpp"

namespace sf {
namespace {

// Objects found by name: surviving objects before the scene's, active before inactive, then
// depth first; objects on their way out are passed over.
TEST(WorldFindTest, FirstActiveDepthFirstElseFirstInactive) {
    test::TestWorld w;
    GameObject* sleeping = w->createObject("x");
    sleeping->setActive(false);
    GameObject* a = w->createObject("a");
    GameObject* deep = w->createObject("x", w->createObject("b", a));
    GameObject* later = w->createObject("x");
    EXPECT_EQ(w->find("x"), deep);

    deep->setActive(false);
    EXPECT_EQ(w->find("x"), later);
    later->setActive(false);
    EXPECT_EQ(w->find("x"), sleeping);  // no active one: the first inactive

    GameObject* kept = w->createObject("x");
    w->keepAcrossLoads(kept);
    EXPECT_EQ(w->find("x"), kept);
    w->destroy(kept);
    EXPECT_EQ(w->find("x"), sleeping);
    EXPECT_EQ(w->find("nothing"), nullptr);
}

}  // namespace
}  // namespace sf
