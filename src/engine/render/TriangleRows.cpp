#include "engine/render/TriangleRows.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sf {

namespace {

// Farthest a vertex may lie from the origin, in pixels, for 64-bit products to stay exact.
constexpr float kMaxCoord = 4194304.0f;  // 2^22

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
    const uint8_t* col[3] = {&a.r, &b.r, &c.r};
    for (int ch = 0; ch < 4; ++ch) {
        int64_t slope = 0;
        for (int k = 0; k < 3; ++k)
            slope += step[k] * col[k][ch];
        if (slope != 0) return false;  // the colour changes along a row
    }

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
        uint8_t rgba[4];
        for (int ch = 0; ch < 4; ++ch) {
            int64_t sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += (e0[k] + step[k] * lo) * col[k][ch];
            rgba[ch] = static_cast<uint8_t>(std::clamp<int64_t>(sum / area, 0, 255));
        }
        FlatRect r{static_cast<int>(lo),
                   static_cast<int>(y),
                   static_cast<int>(hi - lo + 1),
                   1,
                   rgba[0],
                   rgba[1],
                   rgba[2],
                   rgba[3]};
        if (out.size() > first) {
            FlatRect& last = out.back();
            if (last.x == r.x && last.w == r.w && last.y + last.h == r.y && last.sameColor(r)) {
                ++last.h;
                continue;
            }
        }
        out.push_back(r);
    }
    return true;
}

}  // namespace sf
