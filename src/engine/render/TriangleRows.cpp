#include "engine/render/TriangleRows.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sf {

namespace {

// Farthest a vertex may lie from the origin, in pixels, for 64-bit products to stay exact.
constexpr float kMaxCoord = 4194304.0f;  // 2^22
// Colour runs a row may be cut into before SDL's own per-pixel loop is the better choice.
constexpr double kMaxRunsPerRow = 24;

// Points in half pixels: whole-pixel vertices doubled, pixel centres odd.
struct Fixed {
    int64_t x, y;
};

int64_t Cross(Fixed a, Fixed b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Edge a->b owns the pixels centred on it when it is a top or a left edge.
bool TopLeft(Fixed a, Fixed b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
    int64_t q = n / d;
    return (n % d != 0 && n > 0) ? q + 1 : q;
}

}  // namespace

bool TriangleRows(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, int width,
                  int height, std::vector<FlatRect>& out) {
    const DrawVertex* v[3] = {&a, &b, &c};
    Fixed d[3];
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(v[i]->x) < kMaxCoord && std::fabs(v[i]->y) < kMaxCoord)) return false;
        // The renderer cuts positions towards zero.
        d[i] = {static_cast<int64_t>(static_cast<int>(v[i]->x)) * 2,
                static_cast<int64_t>(static_cast<int>(v[i]->y)) * 2};
    }
    int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true;  // no pixel
    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    area *= sign;

    // Edge k is opposite vertex k; its value at a pixel centre weighs that vertex.
    const int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};
    int64_t step[3], bias[3];
    for (int k = 0; k < 3; ++k) {
        step[k] = -2 * (d[to[k]].y - d[from[k]].y) * sign;  // per pixel to the right
        bias[k] = TopLeft(d[from[k]], d[to[k]], clockwise) ? 0 : -1;
    }
    // A channel's value at pixel x of a row is (base + slope * x) / area, rounded down.
    const uint8_t* col[3] = {&a.r, &b.r, &c.r};
    int64_t slope[4];
    double levelsPerPixel = 0;
    for (int ch = 0; ch < 4; ++ch) {
        slope[ch] = 0;
        for (int k = 0; k < 3; ++k)
            slope[ch] += step[k] * col[k][ch];
        levelsPerPixel += std::fabs(static_cast<double>(slope[ch])) / static_cast<double>(area);
    }
    // Colour changing fast along the rows makes many short runs: SDL's own loop is as good.
    const int64_t xlo = std::max<int64_t>(std::min({d[0].x, d[1].x, d[2].x}) / 2 - 1, 0);
    const int64_t xhi = std::min<int64_t>(std::max({d[0].x, d[1].x, d[2].x}) / 2 + 1, width - 1);
    if (levelsPerPixel * static_cast<double>(xhi - xlo + 1) > kMaxRunsPerRow) return false;

    int64_t ylo = std::min({d[0].y, d[1].y, d[2].y}) / 2;
    int64_t yhi = std::max({d[0].y, d[1].y, d[2].y}) / 2;
    ylo = std::max<int64_t>(ylo - 1, 0);
    yhi = std::min<int64_t>(yhi + 1, height - 1);
    const size_t first = out.size();
    for (int64_t y = ylo; y <= yhi; ++y) {
        const int64_t cy = 2 * y + 1;
        int64_t lo = 0, hi = width - 1;
        int64_t e0[3];  // edge values at the centre of pixel (0, y)
        for (int k = 0; k < 3 && lo <= hi; ++k) {
            e0[k] = Cross(d[from[k]], d[to[k]], 1, cy) * sign;
            const int64_t need = -(e0[k] + bias[k]);  // step[k] * x >= need
            if (step[k] > 0) {
                lo = std::max(lo, CeilDiv(need, step[k]));
            } else if (step[k] < 0) {
                hi = std::min(hi, FloorDiv(-need, -step[k]));
            } else if (need > 0) {
                hi = -1;
            }
        }
        if (lo > hi) continue;
        int64_t base[4];  // numerators at x = 0
        for (int ch = 0; ch < 4; ++ch) {
            base[ch] = 0;
            for (int k = 0; k < 3; ++k)
                base[ch] += e0[k] * col[k][ch];
        }
        // Runs of one colour: from x to the first pixel where any channel's value changes.
        for (int64_t x = lo; x <= hi;) {
            uint8_t rgba[4];
            int64_t end = hi + 1;
            for (int ch = 0; ch < 4; ++ch) {
                const int64_t n = base[ch] + slope[ch] * x;
                const int64_t value = FloorDiv(n, area);
                rgba[ch] = static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
                if (slope[ch] > 0)  // first x' with n(x') >= (value + 1) * area
                    end = std::min(end, x + CeilDiv((value + 1) * area - n, slope[ch]));
                else if (slope[ch] < 0)  // first x' with n(x') < value * area
                    end = std::min(end, x + FloorDiv(n - value * area, -slope[ch]) + 1);
            }
            FlatRect r{static_cast<int>(x),
                       static_cast<int>(y),
                       static_cast<int>(end - x),
                       1,
                       rgba[0],
                       rgba[1],
                       rgba[2],
                       rgba[3]};
            x = end;
            if (out.size() > first) {
                FlatRect& last = out.back();
                if (last.x == r.x && last.w == r.w && last.y + last.h == r.y && last.sameColor(r)) {
                    ++last.h;
                    continue;
                }
            }
            out.push_back(r);
        }
    }
    return true;
}

}  // namespace sf
