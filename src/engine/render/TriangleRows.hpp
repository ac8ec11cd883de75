// Large flat-shaded triangles as rows of rectangles, for SDL's software renderer.
//
// That renderer fills a triangle by testing every pixel of its bounding box and, when the
// vertex colours differ, by working out each pixel's colour with a division per channel:
// a sky or ground band that covers the screen costs milliseconds. Large shapes are mostly
// flat or gently shaded: such a triangle is the same pixels as a few rectangles of one
// colour each, which the renderer fills as fast as memory takes them. The rows here are exactly the
// pixels and colours the renderer would give: vertices cut to whole pixels, pixel centres, the
// top-left rule for pixels on an edge, and the colour interpolated per pixel in integers; a row
// whose colour changes along it is cut into runs of one colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.hpp"

namespace sf {

struct FlatRect {
    int x, y, w, h;
    uint8_t r, g, b, a;
    bool sameColor(const FlatRect& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Appends the rectangles of triangle abc inside [0, width) x [0, height) to `out`, rows of
// one span and colour merged. False, with nothing appended, when the colour changes along
// a row so fast that it would make many short runs, or a vertex lies too far out to be worked
// out exactly.
bool TriangleRows(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, int width,
                  int height, std::vector<FlatRect>& out);

}  // namespace sf
