/*
 * Checks how a ScreenImage's anchors, pivot, size and parent become a rectangle on a 1280 x 720
 * canvas whose y axis points up. A bar with a button inside it is set up afresh for each test. The
 * layout rectangle follows from those fields alone, while corners() and canvasToLocal() also apply
 * the object's scale and rotation about the pivot. Changing the pivot or anchors through the
 * KeepRect setters must leave the rectangle where it was.
 */
#include <gtest/gtest.h>

#include "Fixture.hpp"
#include "engine/render/Components.hpp"

namespace sf::test {
namespace {

const Vec2 kCanvas{1280, 720};

void ExpectRect(const ScreenImage::Rect& got, const ScreenImage::Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// A bar stretched along the bottom of the canvas, with a button in its top-right corner.
struct RenderScreenImageTest : ::testing::Test {
    TestWorld w;
    ScreenImage* bar = nullptr;
    ScreenImage* button = nullptr;
    void SetUp() override {
        GameObject* b = w->createObject("bar");
        bar = w->addComponent<ScreenImage>(b);
        bar->anchorMin = {0, 0};
        bar->anchorMax = {1, 0};
        bar->pivot = {0.5f, 0};
        // With the anchors spread over the full width, the size is added to the span: 1280 - 20 =
        // 1260, leaving 10 at either side.
        bar->sizeDelta = {-20, 100};
        bar->anchoredPosition = {0, 10};
        GameObject* k = w->createObject("button", b);
        button = w->addComponent<ScreenImage>(k);
        button->anchorMin = button->anchorMax = {1, 1};
        button->pivot = {1, 1};
        button->sizeDelta = {50, 40};
        button->anchoredPosition = {-5, -5};
    }
};

TEST_F(RenderScreenImageTest, RectFollowsAnchorsPivotAndParent) {
    ExpectRect(bar->rect(kCanvas), {10, 10, 1260, 100});
    ExpectRect(button->parentRect(kCanvas), {10, 10, 1260, 100});
    // The bar's top right is (1270, 110). The offset of -5 puts the pivot at (1265, 105), and as
    // that is the button's own top right, its lower left is 50 and 40 less.
    ExpectRect(button->rect(kCanvas), {1215, 65, 50, 40});
    ExpectNear(button->pivotPosition(kCanvas), {1265, 105});
    Vec2 c[4];
    button->corners(kCanvas, c);
    // Corners go from bottom left to top left, top right and bottom right.
    ExpectNear(c[0], {1215, 65});
    ExpectNear(c[1], {1215, 105});
    ExpectNear(c[2], {1265, 105});
    ExpectNear(c[3], {1265, 65});
}

TEST_F(RenderScreenImageTest, PivotAndAnchorChangesKeepTheRectangle) {
    // A pivot may lie outside the rectangle, as the last one does.
    const Vec2 pivots[] = {{0, 0}, {0.5f, 0.5f}, {1, 0.25f}, {-0.5f, 2}};
    const Vec2 anchors[] = {{0, 0}, {0.5f, 1}, {1, 1}, {0.3f, 0.7f}};
    for (ScreenImage* img : {bar, button}) {
        for (Vec2 p : pivots) {
            ScreenImage::Rect before = img->rect(kCanvas);
            img->setPivotKeepRect(p, kCanvas);
            EXPECT_EQ(img->pivot, p);
            ExpectRect(img->rect(kCanvas), before);
        }
        for (Vec2 a : anchors) {
            ScreenImage::Rect before = img->rect(kCanvas);
            // Joining the bar's anchors removes the stretch, so its size must take over the full
            // 1260 for the rectangle to stay.
            img->setAnchorsKeepRect(a, kCanvas);
            EXPECT_EQ(img->anchorMin, a);
            EXPECT_EQ(img->anchorMax, a);
            ExpectRect(img->rect(kCanvas), before);
        }
    }
    // The child still sits where it was inside the bar.
    ExpectRect(button->rect(kCanvas), {1215, 65, 50, 40});
}

TEST_F(RenderScreenImageTest, SetPivotPositionMovesThePivotThere) {
    button->setPivotPosition({100, 200}, kCanvas);
    ExpectNear(button->pivotPosition(kCanvas), {100, 200});
    // Pivot (1, 1) is the top right, so x = 100 - 50 and y = 200 - 40.
    ExpectRect(button->rect(kCanvas), {50, 160, 50, 40});
}

TEST_F(RenderScreenImageTest, CanvasToLocalIsRelativeToThePivot) {
    button->setPivotKeepRect({0.5f, 0.5f}, kCanvas);
    Vec2 c[4];
    button->corners(kCanvas, c);
    const Vec2 want[4] = {{-25, -20}, {-25, 20}, {25, 20}, {25, -20}};
    for (int i = 0; i < 4; ++i) {
        Vec2 local;
        // Points on the corners themselves count as inside.
        EXPECT_TRUE(button->canvasToLocal(c[i], kCanvas, local));
        ExpectNear(local, want[i]);
    }
    Vec2 local;
    EXPECT_FALSE(button->canvasToLocal({1300, 100}, kCanvas, local));
    EXPECT_FALSE(button->canvasToLocal({10, -1}, kCanvas, local));
}

TEST_F(RenderScreenImageTest, ObjectScaleAndRotationActAboutThePivot) {
    button->setPivotKeepRect({0.5f, 0.5f}, kCanvas);
    Vec2 pv = button->pivotPosition(kCanvas);
    button->gameObject().setLocalScale({2, 0.5f, 1});
    button->gameObject().setLocalRotation(90);
    Vec2 c[4];
    button->corners(kCanvas, c);
    // Bottom-left (-25, -20) scaled to (-50, -10), then turned a quarter to the left.
    ExpectNear(c[0], pv + Vec2{10, -50});
    ExpectRect(button->rect(kCanvas), {1215, 65, 50, 40});  // the layout is unchanged
    const Vec2 want[4] = {{-25, -20}, {-25, 20}, {25, 20}, {25, -20}};
    for (int i = 0; i < 4; ++i) {
        Vec2 local;
        // canvasToLocal undoes the rotation and the scale, so the turned corners map back to the
        // unscaled offsets of 25 and 20.
        button->canvasToLocal(c[i], kCanvas, local);
        ExpectNear(local, want[i]);
    }
}

}  // namespace
}  // namespace sf::test
