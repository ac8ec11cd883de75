/*
 * Checks the camera's mapping between world and screen in both directions with worked numbers,
 * then that a zero view or screen size still gives finite results.
 */
#include <gtest/gtest.h>

#include "Fixture.hpp"
#include "engine/render/Components.hpp"

namespace sf::test {
namespace {

void ExpectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

TEST(RenderCameraTest, ViewIsCentredOnTheObjectWithWidthFromTheAspect) {
    TestWorld w;
    GameObject* o = w->createObject("camera");
    o->setPosition({3, -2, -10});
    Camera* cam = w->addComponent<Camera>(o);
    cam->viewSize = 5;
    const Vec2 screen{1600, 900};
    // viewSize is half the visible height: 900 / (2 * 5) = 90.
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(screen), 90);
    ExpectNear(cam->worldToScreen({3, -2}, screen), {800, 450});
    // Screen y runs down: the top-left pixel is up and to the left in the world.
    ExpectNear(cam->screenToWorld({0, 0}, screen), {3 - 5 * 16.0f / 9, 3});
    ExpectNear(cam->screenToWorld({1600, 900}, screen), {3 + 5 * 16.0f / 9, -7});
    // One unit right and one up is 90 pixels each: 800 + 90 and 450 - 90.
    ExpectNear(cam->worldToScreen({4, -1}, screen), {890, 360});
    for (Vec2 p : {Vec2{0, 0}, Vec2{-12.5f, 7}, Vec2{100, -3}})
        ExpectNear(cam->screenToWorld(cam->worldToScreen(p, screen), screen), p);
    // Pixel values are larger than world ones, so float rounding gets a wider tolerance.
    for (Vec2 px : {Vec2{1, 2}, Vec2{1599, 13}, Vec2{-40, 950}})
        ExpectNear(cam->worldToScreen(cam->screenToWorld(px, screen), screen), px, 2e-3f);
}

TEST(RenderCameraTest, DegenerateViewsStayFinite) {
    TestWorld w;
    Camera* cam = w->addComponent<Camera>(w->createObject("camera"));
    // Zero height would otherwise mean an infinite scale one way and none the other.
    cam->viewSize = 0;
    EXPECT_TRUE(cam->worldToScreen({1, 1}, {800, 600}).finite());
    EXPECT_TRUE(cam->screenToWorld({1, 1}, {800, 600}).finite());
    cam->viewSize = 5;
    EXPECT_TRUE(cam->screenToWorld({1, 1}, {0, 0}).finite());
}

}  // namespace
}  // namespace sf::test
