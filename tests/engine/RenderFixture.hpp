// An offscreen SDL back end and a scene renderer over a TestWorld, for render tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Fixture.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace sf::test {

struct Rgba {
    int r, g, b, a;
};

inline ArtPtr CircleArt(Color c, float radius) {
    auto art = std::make_shared<Art>();
    Primitive p;
    p.kind = Primitive::Circle;
    p.radius = radius;
    p.color = c;
    art->primitives.push_back(p);
    Tessellate(*art);
    return art;
}

inline ArtPtr SquareArt(Color c, float side) {
    auto art = std::make_shared<Art>();
    Primitive p;
    p.kind = Primitive::RoundRect;
    p.size = {side, side};
    p.radius = 0;
    p.color = c;
    art->primitives.push_back(p);
    Tessellate(*art);
    return art;
}

// An 80x60 frame; the camera sits at the origin and shows 10 pixels per world unit.
struct RenderFixture : ::testing::Test {
    static constexpr int kWidth = 80, kHeight = 60;
    TestWorld w;
    std::unique_ptr<SdlRenderBackend> backend;
    std::unique_ptr<SceneRenderer> renderer;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
    int pw = 0, ph = 0;

    void SetUp() override {
        backend = SdlRenderBackend::CreateOffscreen(kWidth, kHeight);
        ASSERT_TRUE(backend);
        renderer = std::make_unique<SceneRenderer>(*backend);
        camera = w->addComponent<Camera>(w->createObject("camera"));
        camera->viewSize = 3;
        camera->background = Color(0, 0, 1, 1);
    }
    void TearDown() override {
        renderer.reset();
        backend.reset();
    }

    Sprite* sprite(const char* name, ArtPtr art, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = w->createObject(name, parent);
        o->setPosition({at.x, at.y, 0});
        Sprite* s = w->addComponent<Sprite>(o);
        s->art = std::move(art);
        return s;
    }
    // A logic frame's particles (`dt` seconds), then the picture.
    void frame(float alpha = 1, float dt = 0) {
        ParticleSystem::Advance(*w, dt);
        renderer->render(*w, alpha);
        ASSERT_TRUE(backend->readPixels(pixels, pw, ph));
        ASSERT_EQ(pw, kWidth);
        ASSERT_EQ(ph, kHeight);
    }
    Rgba at(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * pw + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Screen pixel of a world point for the fixture's camera.
    static Vec2 ToPixel(Vec2 world) {
        return {kWidth / 2.0f + world.x * 10, kHeight / 2.0f - world.y * 10};
    }
    // Centre of the pixels matching `match`, weighted; false when none does.
    template <class F>
    bool centroid(F match, Vec2& c) const {
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                if (double wgt = match(at(x, y)); wgt > 0)
                    sx += wgt * (x + 0.5), sy += wgt * (y + 0.5), n += wgt;
        if (n <= 0) return false;
        c = {static_cast<float>(sx / n), static_cast<float>(sy / n)};
        return true;
    }
};

inline bool Near(Rgba p, Rgba want, int tol = 8) {
    return std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol &&
           std::abs(p.b - want.b) <= tol;
}

}  // namespace sf::test
