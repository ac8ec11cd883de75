// Screen-space geometry for the scene renderer: art meshes with soft edges, quads, lines,
// dots and trails, written into a DrawList. Everything off screen is skipped.
#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/render/Art.hpp"
#include "engine/render/DrawList.hpp"

namespace sf {

// screen = [a b; c d] * p + (tx, ty)
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 applyDir(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float det() const { return a * d - b * c; }
    // Unit direction of a normal after the map (the inverse transpose keeps it outward).
    Vec2 normal(Vec2 n) const;
    // This map applied after `inner`.
    Affine operator*(const Affine& inner) const;

    static Affine FromPose(const Pose2& p);
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // World to screen pixels (y down) for a view centred on `center`.
    static Affine View(Vec2 center, float pixelsPerUnit, Vec2 screen);
};

class Painter {
  public:
    explicit Painter(DrawList& list) : list_(list) {}
    void setScreen(Vec2 size) { screen_ = size; }
    Vec2 screen() const { return screen_; }
    bool visible(Vec2 lo, Vec2 hi) const {
        return hi.x >= 0 && hi.y >= 0 && lo.x <= screen_.x && lo.y <= screen_.y;
    }

    // An art mesh tinted by `tint`, each primitive followed by its one-pixel soft edge.
    // Returns false when nothing was drawn (off screen or degenerate).
    bool mesh(const Mesh& m, const Affine& toScreen, Color tint);
    // A quad given by its corners in order; `uv` may be null for an untextured quad.
    void quad(uint32_t texture, const Vec2 p[4], const Vec2* uv, Color tint);
    // A line through `n` screen points, each with its full width in pixels and its colour,
    // mitred at the joints and with soft sides.
    void line(const Vec2* pts, const float* widths, const Color* colors, int n);
    // A round dot of `radius` pixels.
    void dot(Vec2 center, float radius, Color color);
    // A tapering streak from `head` (half width `halfWidth`, colour) to `tail` (transparent).
    void streak(Vec2 head, Vec2 tail, float halfWidth, Color color);

  private:
    void fringe(const std::vector<Mesh::Edge>& loop, const Affine& toScreen, Color tint);
    DrawList& list_;
    Vec2 screen_;
    bool warnedIndices_ = false;
};

}  // namespace sf
