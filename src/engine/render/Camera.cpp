/*
 * Converts between world units, y up, and pixels, y down, around the position of the camera's
 * object.
 */
#include "engine/render/Components.hpp"

namespace sf {

namespace {
Vec2 ViewCenter(const Camera& c) {
    return c.owner() ? c.gameObject().position().xy() : Vec2{};
}
}  // namespace

Vec2 Camera::worldToScreen(Vec2 world, Vec2 screenSize) const {
    float ppu = pixelsPerUnit(screenSize);
    Vec2 d = world - ViewCenter(*this);
    return {screenSize.x * 0.5f + d.x * ppu, screenSize.y * 0.5f - d.y * ppu};
}

Vec2 Camera::screenToWorld(Vec2 px, Vec2 screenSize) const {
    float ppu = pixelsPerUnit(screenSize);
    Vec2 c = ViewCenter(*this);
    // A screen of zero height gives a scale of 0, so the centre is returned instead of dividing by
    // it.
    if (!(ppu > 0)) return c;
    return {c.x + (px.x - screenSize.x * 0.5f) / ppu, c.y - (px.y - screenSize.y * 0.5f) / ppu};
}

}  // namespace sf
