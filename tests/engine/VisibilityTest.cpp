// Visibility events: delivered on changes only, to disabled behaviours too, for the cameras
// that draw the object's layer.
#include <gtest/gtest.h>

#include "Fixture.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Visibility.hpp"

namespace sf::test {
namespace {

struct Watcher : Behaviour {
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
    static void Describe(TypeBuilder<Watcher>& t) { t.visibilityEvents(); }
};

TEST(VisibilityTest, EventsFollowTheDrawnBoundsAgainstEachCameraOfTheLayer) {
    Types().add<Watcher>("VisibilityWatcher");
    TestWorld w;
    VisibilityTest test;
    w->isVisible = [&](const GameObject& o) { return test.seen(*w, o, {1600, 900}); };
    Camera* cam = w->addComponent<Camera>(w->createObject("camera"));
    cam->viewSize = 5;  // sees x in -8.9..8.9, y in -5..5
    GameObject* o = w->createObject("thing");
    auto art = std::make_shared<Art>();
    Primitive box;
    box.kind = Primitive::RoundRect;
    box.size = {2, 2};
    box.radius = 0.1f;
    art->primitives.push_back(box);
    Tessellate(*art);
    w->addComponent<Sprite>(o)->art = art;
    auto* watch = w->addBehaviour<Watcher>(o);
    watch->setEnabled(false);  // disabled behaviours are told too
    w.runFrames(2);
    EXPECT_EQ(watch->shown, 1);
    EXPECT_EQ(watch->hidden, 0);
    o->setPosition({9.5f, 0, 0});  // its left edge still reaches the view
    w.runFrames(1);
    EXPECT_EQ(watch->hidden, 0);
    o->setPosition({10.5f, 0, 0});
    w.runFrames(3);
    EXPECT_EQ(watch->hidden, 1);
    o->setPosition({0, 0, 0});
    o->setLayer(7);
    cam->cullingMask = ~(1u << 7);  // a camera that does not draw the layer does not see it
    w.runFrames(1);
    EXPECT_EQ(watch->shown, 1);
    cam->cullingMask = ~0u;
    w.runFrames(1);
    EXPECT_EQ(watch->shown, 2);
}

}  // namespace
}  // namespace sf::test
