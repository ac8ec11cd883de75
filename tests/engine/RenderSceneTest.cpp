/*
 * Renders small scenes and compares single pixels with the colours expected there. Tests build
 * objects in the fixture's world, call frame() and sample the image through at(). A world unit is
 * 10 pixels, world (0, 0) lands at pixel (40, 30), and pixel rows count downwards. State carries
 * over between the frames of a test, so later steps rely on the sorting, masks and cameras set by
 * earlier ones. The table-driven test instead rebuilds the world for each kind of drawable.
 */
#include <functional>

#include "RenderFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"

namespace sf::test {
namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

using RenderSceneTest = RenderFixture;

// The casts drop the fraction, giving the pixel that holds the point: world (1, 1) is pixel (50,
// 20).
Rgba AtWorld(const RenderFixture& f, Vec2 world) {
    Vec2 px = RenderFixture::ToPixel(world);
    return f.at(static_cast<int>(px.x), static_cast<int>(px.y));
}

TEST_F(RenderSceneTest, CircleSpriteShowsOverTheBackgroundWithSoftEdges) {
    sprite("ball", CircleArt(Color(1, 0, 0), 1), {0, 0});
    frame();
    EXPECT_TRUE(Near(at(40, 30), kRed));
    EXPECT_TRUE(Near(at(0, 0), kBlue));
    EXPECT_TRUE(Near(at(79, 59), kBlue));
    int mixed = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            Rgba p = at(x, y);
            // Pixels close to either pure colour are not edge pixels. Radius 1 is 10 pixels here,
            // so what remains must lie about 10 from the centre.
            if (Near(p, kRed, 30) || Near(p, kBlue, 30)) continue;
            ++mixed;
            // Within the pixel-wide soft edge, its corners cut to whole pixels.
            float r = Distance({x + 0.5f, y + 0.5f}, {40, 30});
            EXPECT_NEAR(r, 10, 1.6f) << "blend away from the edge at " << x << "," << y;
        }
    EXPECT_GT(mixed, 20);  // the rim is blended all round
}

TEST_F(RenderSceneTest, OffscreenDrawablesAddNothing) {
    // The view reaches 4 units to each side, so x = 100 is far outside and must produce no
    // vertices.
    sprite("far", CircleArt(Color(1, 0, 0), 1), {100, 0});
    renderer->render(*w, 1);
    EXPECT_TRUE(renderer->lastList().vertices.empty());
}

TEST_F(RenderSceneTest, TextLabelDrawsWhenAFontExists) {
    if (!backend->hasFont()) GTEST_SKIP() << "no font on this machine";
    GameObject* o = w->createObject("label");
    auto* label = w->addComponent<TextLabel>(o);
    label->text = "OK";
    label->fontSize = 40;  // 1.6 units, 16 pixels tall
    frame();
    int lit = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            if (at(x, y).r > 128) {
                ++lit;
                EXPECT_NEAR(y, 30, 9);
            }
    EXPECT_GT(lit, 20);

    label->enabled = false;
    frame();
    EXPECT_TRUE(Near(at(40, 30), kBlue));
}

// A body turning through 180 degrees while it slides right; its child is one unit above it.
TEST_F(RenderSceneTest, BodiesDrawBetweenTheirLastTwoPhysicsStates) {
    GameObject* body = w->createObject("body");
    // One tick is 0.02 s: 50 units a second moves the body 1 unit, and 1000 degrees a second turns
    // it by 20, from 170 to 190, which is the same as -170.
    body->setRotation(170);
    auto* rb = w->addComponent<RigidBody>(body);
    rb->setGravityScale(0);
    rb->setVelocity({50, 0});
    rb->setAngularVelocity(1000);
    sprite("mark", CircleArt(Color(1, 0, 0), 0.3f), {0, 0}, body)
        ->gameObject()
        .setLocalPosition({0, 1, 0});
    w.runTicks(1);
    ASSERT_NEAR(rb->prevPos.x, 0, 1e-4f);
    ASSERT_NEAR(body->position().x, 1, 1e-2f);
    // If the stored angle has wrapped to -170 the raw difference is -340; WrapDeg brings it back
    // to 20.
    const float turn = WrapDeg(body->rotation() - rb->prevRot);
    ASSERT_NEAR(turn, 20, 0.1f);

    // The rasteriser may place pixel centres anywhere within half a pixel, so motion is
    // measured from the drawing at alpha 0.
    auto expected = [&](float alpha) {
        // The position is blended linearly and the angle runs from prevRot along the wrapped turn.
        // At alpha 0.5 the body is at (0.5, 0), turned to 180 degrees, so the child is at (0.5,
        // -1), which is pixel (45, 40).
        Vec2 pos = Lerp(rb->prevPos, body->position().xy(), alpha);
        return ToPixel(pos + Rotate({0, 1}, rb->prevRot + turn * alpha));
    };
    auto drawn = [&](float alpha) {
        frame(alpha);
        Vec2 c;
        // The blue background has no red, so weighting by the red channel measures the mark alone,
        // soft edge included.
        EXPECT_TRUE(centroid([](Rgba p) { return p.r / 255.0; }, c));
        return c;
    };
    const Vec2 start = drawn(0);
    EXPECT_NEAR(start.x, expected(0).x, 0.8f);
    EXPECT_NEAR(start.y, expected(0).y, 0.8f);
    for (float alpha : {0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(alpha);
        Vec2 moved = drawn(alpha) - start, want = expected(alpha) - expected(0);
        EXPECT_NEAR(moved.x, want.x, 0.2f);
        EXPECT_NEAR(moved.y, want.y, 0.2f);
    }
    // Half way through the turn the child hangs below the body (the short way round).
    frame(0.5f);
    Vec2 got;
    ASSERT_TRUE(centroid([](Rgba p) { return p.r / 255.0; }, got));
    // Turning the long way would pass through 0 degrees and put the child above the body, near row
    // 20.
    EXPECT_GT(got.y, 39);
}

TEST_F(RenderSceneTest, SortOrderCullingMasksAndCamerasDecideWhatShows) {
    Sprite* green = sprite("green", SquareArt(Color(0, 1, 0), 2), {0, 0});
    green->sort.order = 5;
    Sprite* red = sprite("red", SquareArt(Color(1, 0, 0), 2), {0, 0});
    red->sort.sortingLayer = 1;
    frame();
    EXPECT_TRUE(Near(at(40, 30), kRed));  // a higher sorting layer beats a higher order

    red->sort = {0, 6};
    green->sort = {0, 6};
    frame();
    EXPECT_TRUE(Near(at(40, 30), kRed));  // a tie goes to the later object

    red->gameObject().setLayer(3);
    // This mask has every bit but bit 3, so the main camera skips red and still draws green, whose
    // layer was not changed.
    camera->cullingMask = ~(1u << 3);
    frame();
    EXPECT_TRUE(Near(at(40, 30), kGreen));

    // A second camera at half the zoom draws only layer 3, over the first.
    Camera* hud = w->addComponent<Camera>(w->createObject("hud"));
    hud->depth = 1;
    hud->clear = false;
    hud->cullingMask = 1u << 3;
    // Half the zoom shrinks the red square from 10 pixels either side of the centre to 5, so pixel
    // 47 lies outside it but inside the main camera's green.
    hud->viewSize = 6;
    frame();
    EXPECT_TRUE(Near(at(40, 30), kRed));
    EXPECT_TRUE(Near(at(47, 30), kGreen));
    EXPECT_TRUE(Near(at(0, 0), kBlue));
    // Clearing wipes the main camera's picture too, so pixel 47 turns from green to black.
    hud->clear = true;
    hud->background = Color(0, 0, 0, 1);
    frame();
    EXPECT_TRUE(Near(at(0, 0), kBlack));
    EXPECT_TRUE(Near(at(47, 30), kBlack));

    hud->depth = -1;  // now drawn first, then covered by the main camera
    frame();
    EXPECT_TRUE(Near(at(40, 30), kGreen));
    EXPECT_TRUE(Near(at(0, 0), kBlue));

    // Red is still masked out of the main camera, whose clear hides what hud drew before it, so
    // the background is left.
    green->gameObject().setActive(false);
    frame();
    EXPECT_TRUE(Near(at(40, 30), kBlue));
}

TEST_F(RenderSceneTest, ScreenImagesDrawLastWithChildrenOverParents) {
    sprite("ball", CircleArt(Color(1, 0, 0), 2), {0, 0});
    // 80x60 pixels is a 960x720 canvas: 12 canvas units a pixel.
    auto image = [&](const char* name, GameObject* parent, Color c, float size, int order) {
        auto* img = w->addComponent<ScreenImage>(w->createObject(name, parent));
        img->color = c;
        img->sizeDelta = {size, size};
        img->order = order;
        return img;
    };
    // The three images are 40, 20 and 10 pixels wide around x = 40, covering 20 to 60, 30 to 50
    // and 35 to 45. The samples at 40, 47 and 57 therefore hit knob, panel and under, and 75
    // misses them. The ball also reaches x = 60, so white at 57 shows that images cover sprites.
    ScreenImage* under = image("under", nullptr, Color(1, 1, 1), 480, -1);
    ScreenImage* panel = image("panel", nullptr, Color(0, 1, 0), 240, 0);
    // Order -5 is below under's -1, yet the knob shows on top: it is drawn with its parent, not
    // sorted against images outside it.
    image("knob", &panel->gameObject(), Color(1, 1, 0), 120, -5);
    frame();
    EXPECT_TRUE(Near(at(40, 30), kYellow));
    EXPECT_TRUE(Near(at(47, 30), kGreen));
    EXPECT_TRUE(Near(at(57, 30), kWhite));
    EXPECT_TRUE(Near(at(75, 30), kBlue));

    panel->enabled = false;  // its children still draw
    frame();
    EXPECT_TRUE(Near(at(40, 30), kYellow));
    EXPECT_TRUE(Near(at(47, 30), kWhite));

    under->order = 1;
    // An inactive object takes its children along, unlike the disabled component above, so the
    // knob goes too.
    panel->gameObject().setActive(false);
    frame();
    EXPECT_TRUE(Near(at(40, 30), kWhite));
}

struct KindCase {
    const char* name;
    std::function<void(RenderFixture&)> build;
    std::vector<std::pair<Vec2, Rgba>> expect;  // world point, colour
};

TEST_F(RenderSceneTest, EachDrawableKindLandsWhereItBelongs) {
    const std::vector<KindCase> cases = {
        {"local line strip",
         [](RenderFixture& f) {
             GameObject* o = f.w->createObject("line");
             // The local points are offset by this position, so the line runs from (0, 1) to (2,
             // 1). Its half width is 0.3, which leaves (1, 1.6) outside.
             o->setPosition({1, 1, 0});
             auto* l = f.w->addComponent<LineStrip>(o);
             l->points = {{-1, 0}, {1, 0}};
             l->startWidth = l->endWidth = 0.6f;
             l->startColor = l->endColor = Color(0, 1, 0);
         },
         {{{1, 1}, kGreen}, {{1.5f, 1}, kGreen}, {{1, 1.6f}, kBlue}}},
        {"world line strip fading to red",
         [](RenderFixture& f) {
             GameObject* o = f.w->createObject("line");
             // World-space points ignore the object's position; added to it they would be far out
             // of view.
             o->setPosition({50, 50, 0});
             auto* l = f.w->addComponent<LineStrip>(o);
             l->useWorldSpace = true;
             l->points = {{-3, -1}, {0, -1}, {3, -1}};
             l->startWidth = l->endWidth = 0.6f;
             // The colour runs along the length: x = -2.9 is 0.1 / 6 of the way, about 4 of 255
             // off pure green and within the tolerance of 12.
             l->startColor = Color(0, 1, 0);
             l->endColor = Color(1, 0, 0);
         },
         {{{-2.9f, -1}, kGreen}, {{2.9f, -1}, kRed}, {{0, -1}, {128, 128, 0, 255}}}},
        {"particle",
         [](RenderFixture& f) {
             GameObject* o = f.w->createObject("spark");
             o->setPosition({-2, 0, 0});
             auto* e = f.w->addComponent<ParticleEmitter>(o);
             e->burst = 1;
             // No speed and a long life keep the particle at (-2, 0). Size 1 spans x from -2.5 to
             // -1.5, leaving -2.7 blue.
             e->startSpeedMin = e->startSpeedMax = 0;
             e->startSizeMin = e->startSizeMax = 1;
             e->startColor = e->endColor = Color(0, 1, 0);
             e->startLifetime = 10;
         },
         {{{-2, 0}, kGreen}, {{-2.7f, 0}, kBlue}}},
        {"writable texture, row 0 at the top",
         [](RenderFixture& f) {
             auto* t = f.w->addComponent<WritableTexture>(f.w->createObject("canvas"));
             t->resize(2, 2);
             // Two pixels over two units give one unit each, with centres at plus and minus 0.5,
             // where the samples are taken.
             t->size = {2, 2};
             t->setPixel(0, 0, Color(1, 0, 0));
             t->setPixel(1, 0, Color(0, 1, 0));
             t->setPixel(0, 1, Color(1, 1, 1));
             t->setPixel(1, 1, Color(0, 0, 0));
             t->apply();
         },
         {{{-0.5f, 0.5f}, kRed},
          {{0.5f, 0.5f}, kGreen},
          {{-0.5f, -0.5f}, kWhite},
          {{0.5f, -0.5f}, kBlack}}},
        {"tinted, scaled and flipped sprite",
         [](RenderFixture& f) {
             auto art = std::make_shared<Art>();
             Primitive p;
             // Scale 2 stretches x from 0.2..1 to 0.4..2, and the flip mirrors that to -2..-0.4.
             // The sample at -1.8 needs the scale, and 0.6 would be yellow without the flip.
             p.points = {{0.2f, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0.2f, 0.5f}};
             art->primitives.push_back(p);
             Tessellate(*art);
             Sprite* s = f.sprite("flag", art, {0, 0});
             s->gameObject().setLocalScale({2, 1, 1});
             s->flipX = true;
             s->color = Color(1, 1, 0);
         },
         {{{-1.8f, 0}, kYellow}, {{-0.6f, 0}, kYellow}, {{0.6f, 0}, kBlue}}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // The old world is destroyed before the next is built, since both use w.physics; the
        // assignment alone would build the new one first.
        w.world.reset();
        w.world = std::make_unique<World>(Services{&w.physics}, 1);
        SetUp();
        c.build(*this);
        frame(1, 1.0f / 60);
        for (const auto& [world, want] : c.expect) {
            Rgba got = AtWorld(*this, world);
            EXPECT_TRUE(Near(got, want, 12)) << "at " << world.x << "," << world.y << ": " << got.r
                                             << " " << got.g << " " << got.b;
        }
    }
}

TEST_F(RenderSceneTest, WritableTextureUploadsOnlyAppliedChanges) {
    auto* t = w->addComponent<WritableTexture>(w->createObject("canvas"));
    t->resize(1, 1);
    t->size = {4, 4};
    t->setPixel(0, 0, Color(1, 0, 0));
    t->apply();
    frame();
    EXPECT_TRUE(Near(at(40, 30), kRed));
    t->setPixel(0, 0, Color(0, 1, 0));
    frame();
    EXPECT_TRUE(Near(at(40, 30), kRed));
    t->apply();
    frame();
    EXPECT_TRUE(Near(at(40, 30), kGreen));

    // size is still 4 x 4 units, so each of the two pixels is now 20 screen pixels wide: x = 30
    // falls in pixel 0 and x = 50 in pixel 1.
    t->resize(2, 1);  // a new size makes a new texture
    t->setPixel(1, 0, Color(1, 1, 1));
    t->apply();
    frame();
    EXPECT_TRUE(Near(at(50, 30), kWhite));
    EXPECT_TRUE(Near(at(30, 30), kBlue));  // the new pixel is transparent

    std::vector<std::string> log;
    SetLogCapture(&log);
    // Both writes miss the 2 x 1 texture, and the two together log a single message.
    t->setPixel(2, 0, Color(1, 1, 1));
    t->setPixel(-1, 0, Color(1, 1, 1));
    SetLogCapture(nullptr);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(t->getPixel(5, 5), Color::Clear());
    Color c = t->getPixel(1, 0);
    EXPECT_EQ(c, Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace sf::test
