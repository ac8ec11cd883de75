// Every built arena is drawn far enough for the camera at its widest (fighters at the two
// walls, on the widest screens laid out for): under the fighters' marks the floor's art, or its
// fill, reaches the bottom of the view, and nowhere there does the sky show through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameFixture.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/SdlRenderBackend.hpp"
#include "fighter/Camera.hpp"
#include "match/WidestView.hpp"

namespace game::test {
namespace {

// The sky's colour at a world height: the strip's gradient, its end colour below it (carried
// on by the scene), its start colour above it (the camera's clear colour).
sf::Color SkyAt(const sf::LineStrip& sky, float y) {
    const sf::Pose2 pose = sky.gameObject().worldPose();
    float top = pose.apply(sky.points.front().xy()).y,
          bottom = pose.apply(sky.points.back().xy()).y;
    float t = top != bottom ? sf::Clamp((top - y) / (top - bottom), 0.0f, 1.0f) : 0;
    return sf::Lerp(sky.startColor, sky.endColor, t);
}

bool Near(const uint8_t* px, sf::Color c) {
    const float tolerance = 10.0f / 255;
    return std::fabs(px[0] / 255.0f - c.r) < tolerance &&
           std::fabs(px[1] / 255.0f - c.g) < tolerance &&
           std::fabs(px[2] / 255.0f - c.b) < tolerance;
}

TEST(ArenaArt, CoversTheCameraAtItsWidestUnderTheFightersMarks) {
    const std::vector<int> arenas = BuiltArenas();
    ASSERT_FALSE(arenas.empty());
    const int w = 240, h = 100;  // the widest aspect, 2.4:1
    auto backend = sf::SdlRenderBackend::CreateOffscreen(w, h);
    ASSERT_TRUE(backend);
    for (int n : arenas) {
        SCOPED_TRACE(testing::Message() << "arena " << n);
        Game g;
        g.duelOn(n);
        g.input().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
        g.frames(40);  // the round's opening fade is over
        // The camera at its widest: its own behaviour would pull it back to the fighters.
        g.world().findFirst<cameraDualJoystick>()->setEnabled(false);
        const ViewRect view = WidestView(g.world());
        auto* cam = g.get<sf::Camera>("Main Camera");
        ASSERT_NE(cam, nullptr);
        cam->viewSize = (view.max.y - view.min.y) / 2;
        const sf::Vec2 centre = (view.min + view.max) / 2;
        cam->gameObject().setPosition({centre.x, centre.y, -10});
        g.frames(1);
        g.engine->render(*backend);
        std::vector<uint8_t> rgba;
        int rw = 0, rh = 0;
        ASSERT_TRUE(backend->readPixels(rgba, rw, rh));
        ASSERT_EQ(rw, w);
        const auto* sky = g.get<sf::LineStrip>("Background (1)");
        ASSERT_NE(sky, nullptr);
        for (const char* fighter : {"Perso", "Perso 2"}) {
            const sf::Vec2 mark = g.find(fighter)->position().xy();
            const sf::Vec2 s = cam->worldToScreen({mark.x, mark.y - 0.5f}, {float(w), float(h)});
            const int x = static_cast<int>(s.x);
            int skyRows = 0;
            for (int y = std::max(0, static_cast<int>(s.y) + 1); y < h; ++y) {
                const float worldY =
                    cam->screenToWorld({float(x), y + 0.5f}, {float(w), float(h)}).y;
                skyRows += Near(&rgba[(static_cast<size_t>(y) * w + x) * 4], SkyAt(*sky, worldY));
            }
            EXPECT_EQ(skyRows, 0) << "the sky shows under " << fighter << "'s mark";
        }
    }
}

// Clouds stay clear of the interface's top bar (the top 15 % of the screen) and above the
// fighters, however far the camera zooms out.
TEST(ArenaArt, CloudsStayBelowTheTopBarAtEveryZoom) {
    Game g;
    g.boot();
    g.state()->map = 1;  // an arena with clouds
    g.world().loadNow("duel");
    g.frames(2);
    g.world().findFirst<cameraDualJoystick>()->setEnabled(false);
    auto* cam = g.get<sf::Camera>("Main Camera");
    const ViewRect widest = WidestView(g.world());
    for (float size : {7.465f, 11.69f, (widest.max.y - widest.min.y) / 2}) {
        SCOPED_TRACE(testing::Message() << "view size " << size);
        cam->viewSize = size;
        cam->gameObject().setPosition({0, 5, -10});
        g.frames(1);
        const float top = 5 + size, height = 2 * size;
        int clouds = 0;
        for (sf::GameObject* c : g.find("Nuages")->children()) {
            const auto* s = c->get<sf::Sprite>();
            const float half =
                (s->art->mesh.boundsMax.y - s->art->mesh.boundsMin.y) / 2 * c->lossyScale().y;
            const float y = c->position().y;
            EXPECT_LE(y + half, top - 0.15f * height) << c->path();
            EXPECT_GE(y - half, top - 0.5f * height) << c->path();
            ++clouds;
        }
        EXPECT_GT(clouds, 0);
    }
}

}  // namespace
}  // namespace game::test
