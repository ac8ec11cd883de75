/*
 * Draws the same triangles with SDL's software renderer and with the rectangles from TriangleRows,
 * and requires identical bytes. drawBoth clears two surfaces to one colour and fills them, and
 * differingPixels compares them. When TriangleRows refuses a triangle the second surface holds
 * just the background, so the comparison has a meaning only after drawBoth returns true. One test
 * runs seeded random triangles, the other a few fixed ones.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/TriangleRows.hpp"

namespace sf::test {
namespace {

constexpr int kW = 96, kH = 64;

struct TriangleRowsTest : ::testing::Test {
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* rows = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    // Members are initialised in declaration order, so sdl must come before the renderer that
    // draws into it.
    SDL_Renderer* renderer = sdl ? SDL_CreateSoftwareRenderer(sdl) : nullptr;
    void SetUp() override { ASSERT_TRUE(renderer); }
    void TearDown() override {
        // The renderer goes before its surface. SDL_FreeSurface accepts null, so this also works
        // after a failed SetUp.
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(sdl);
        SDL_FreeSurface(rows);
    }
    // Draws the triangle both ways; true when TriangleRows took it.
    bool drawBoth(const DrawVertex (&v)[3]) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);
        SDL_RenderClear(renderer);
        // The cast needs DrawVertex to have SDL_Vertex's layout: position, four colour bytes,
        // texture coordinates.
        SDL_RenderGeometry(renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(v), 3, nullptr,
                           0);
        // SDL queues render commands; without the flush the pixels may not be in the surface yet.
        SDL_RenderFlush(renderer);
        SDL_FillRect(rows, nullptr, SDL_MapRGBA(rows->format, 1, 2, 3, 4));
        std::vector<FlatRect> out;
        if (!TriangleRows(v[0], v[1], v[2], kW, kH, out)) {
            EXPECT_TRUE(out.empty());
            return false;
        }
        for (const FlatRect& r : out) {
            SDL_Rect rect{r.x, r.y, r.w, r.h};
            SDL_FillRect(rows, &rect, SDL_MapRGBA(rows->format, r.r, r.g, r.b, r.a));
        }
        return true;
    }
    int differingPixels() const {
        // Counts rows with a difference, not single pixels, so the result is 0 to 64. Rows are
        // compared one at a time because pitch may exceed kW * 4.
        int n = 0;
        for (int y = 0; y < kH; ++y)
            n += std::memcmp(static_cast<const uint8_t*>(sdl->pixels) + y * sdl->pitch,
                             static_cast<const uint8_t*>(rows->pixels) + y * rows->pitch,
                             kW * 4) != 0;
        return n;
    }
};

DrawVertex At(float x, float y, int r, int g, int b) {
    return {x, y, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255,
            0, 0};
}

// Colours that change only with the row, as whole numbers per whole-pixel row.
DrawVertex Shaded(float x, float y, int base, int slope) {
    // For example, y = 30.7 with base 20 and slope 1 is row 30, giving (50, 170, 20).
    int row = static_cast<int>(y);
    return At(x, y, base + slope * row, 200 - slope * row, base);
}

TEST_F(TriangleRowsTest, RowsAreExactlyThePixelsAndColoursSdlFills) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> near(-20, kW + 20), far(-4000, 4000);
    std::uniform_int_distribution<int> slope(0, 1), jitter(0, 12);
    int taken = 0, jittered = 0;
    for (int t = 0; t < 600; ++t) {
        float p[6];
        for (float& f : p)
            f = t % 5 == 4 ? far(rng) : near(rng);
        if (t % 3 == 1)  // on whole and half pixels, where the top-left rule decides
            for (float& f : p)
                f = std::round(f * 2) / 2;
        // Copying the coordinate after the rounding keeps the edge exactly level.
        if (t % 4 == 2) p[3] = p[1];  // a horizontal edge
        if (t % 7 == 3) p[4] = p[2];  // a vertical edge
        int s = slope(rng);
        DrawVertex v[3] = {Shaded(p[0], p[1], 20, s), Shaded(p[2], p[3], 20, s),
                           Shaded(p[4], p[5], 20, s)};
        if (t % 6 == 5)  // colours changing along the rows too, gently
            for (DrawVertex& q : v) {
                q.g = static_cast<uint8_t>(q.g + jitter(rng));
                q.b = static_cast<uint8_t>(q.b + jitter(rng));
            }
        // Shading stays within a byte over the rows near the surface.
        if (s && (std::fabs(p[1]) > 100 || std::fabs(p[3]) > 100 || std::fabs(p[5]) > 100))
            continue;
        // Only colour changing fast along a row is left to SDL.
        if (!drawBoth(v)) {
            ASSERT_EQ(t % 6, 5) << "triangle " << t;
            continue;
        }
        ++taken;
        jittered += t % 6 == 5;
        ASSERT_EQ(differingPixels(), 0)
            << "triangle " << t << ": (" << p[0] << "," << p[1] << ") (" << p[2] << "," << p[3]
            << ") (" << p[4] << "," << p[5] << ")";
    }
    // Refusals and skips must not empty the test: of 600 triangles more than 300 have to be
    // compared, among them more than 30 of the 100 with jittered colours.
    EXPECT_GT(taken, 300);
    EXPECT_GT(jittered, 30);
}

TEST_F(TriangleRowsTest, ColourChangingAlongARowIsLeftToSdl) {
    // Red climbs by 255 over 90 pixels, almost 3 a pixel.
    DrawVertex v[3] = {At(0, 0, 0, 0, 0), At(90, 0, 255, 0, 0), At(0, 60, 0, 0, 0)};
    EXPECT_FALSE(drawBoth(v));
    // One flat colour, so it is the far coordinate that gets this one refused.
    DrawVertex huge[3] = {At(-1e7f, 0, 9, 9, 9), At(10, 0, 9, 9, 9), At(0, 60, 9, 9, 9)};
    EXPECT_FALSE(drawBoth(huge));
    DrawVertex flat[3] = {At(0, 0, 9, 9, 9), At(50, 0, 9, 9, 9), At(90, 0, 9, 9, 9)};
    EXPECT_TRUE(drawBoth(flat));  // no area: nothing either way
    EXPECT_EQ(differingPixels(), 0);
}

}  // namespace
}  // namespace sf::test
