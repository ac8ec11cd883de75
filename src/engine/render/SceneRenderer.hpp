// Draws the world through its cameras into a back end.
//
// Bodies are drawn at their pose interpolated between the last two physics states (alpha
// 0..1), so 50 Hz physics looks smooth at any display rate. Objects on the interface layer
// are drawn by cameras whose culling mask includes it (the fixed HUD camera); screen images
// are drawn last, over everything, in canvas space.
#pragma once

#include <cstdint>

#include "engine/core/Math.hpp"
#include "engine/render/DrawList.hpp"

namespace sf {

class World;
class Camera;

// The interface canvas: the screen divided by a scale that keeps 720 canvas units of height.
struct Canvas {
    static constexpr float kReferenceHeight = 720.0f;
    static float Scale(Vec2 screenPx) {
        return screenPx.y > 0 ? screenPx.y / kReferenceHeight : 1.0f;
    }
    static Vec2 Size(Vec2 screenPx) { return screenPx / Scale(screenPx); }
    // Screen pixel (y down) to canvas point (y up).
    static Vec2 FromScreen(Vec2 px, Vec2 screenPx) {
        float s = Scale(screenPx);
        return {px.x / s, (screenPx.y - px.y) / s};
    }
    static Vec2 ToScreen(Vec2 c, Vec2 screenPx) {
        float s = Scale(screenPx);
        return {c.x * s, screenPx.y - c.y * s};
    }
};

class SceneRenderer {
  public:
    explicit SceneRenderer(RenderBackend& backend) : backend_(backend) {}
    // Builds the frame's draw list, draws and presents it. `frameDt` advances particles.
    void render(World& world, float alpha, float frameDt);
    const DrawList& lastList() const { return list_; }
    RenderBackend& backend() { return backend_; }

  private:
    RenderBackend& backend_;
    DrawList list_;
};

}  // namespace sf
