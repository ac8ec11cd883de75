/*
 * Draws one small piece of art into a 64 by 64 picture and checks chosen pixels. Picture() builds
 * and tessellates the shapes, DrawArtPicture fills the RGBA bytes, and px picks four of them out
 * by column and row. A last call with empty art must fail with a message.
 */
#include "engine/render/ArtPicture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sf::test {
namespace {

// A square of solid red with a half-transparent white disc on it, over a transparent margin.
Art Picture() {
    Art art;
    art.name = "picture";
    Primitive frame;
    frame.kind = Primitive::Polygon;
    frame.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    frame.color = Color::Clear();
    Primitive square;
    square.kind = Primitive::Polygon;
    square.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    square.color = {1, 0, 0, 1};
    Primitive disc;
    disc.kind = Primitive::Circle;
    disc.center = {0.7f, 0.7f};
    disc.radius = 0.2f;
    disc.color = {1, 1, 1, 0.5f};
    art.primitives = {frame, square, disc};
    Tessellate(art);
    return art;
}

TEST(ArtPicture, KeepsColourAndCoverageOnATransparentBackground) {
    Art art = Picture();
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(DrawArtPicture(art, 64, rgba, &error)) << error;
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    auto px = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(32, 32), (std::vector<int>{255, 0, 0, 255}));  // the square, opaque
    EXPECT_EQ(px(2, 61)[3], 0);                                 // the margin, clear
    // The art spans -1 to 1, so a unit is 32 pixels: x = 1.7 * 32 = 54.4 and, counted from the
    // top, y = 0.3 * 32 = 9.6.
    std::vector<int> disc = px(54, 9);                          // white at half coverage
    EXPECT_NEAR(disc[3], 128, 3);
    // Colour already multiplied by its alpha would read about 128 here.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(disc[c], 255, 4);

    EXPECT_FALSE(DrawArtPicture(Art{}, 64, rgba, &error));
    EXPECT_NE(error.find("nothing to draw"), std::string::npos);
}

}  // namespace
}  // namespace sf::test
