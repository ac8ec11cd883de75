/*
 * Appends vertices to the list, turning float colours into bytes: 0.5 becomes 128, since 127.5 +
 * 0.5 truncates to 128.
 */
#include "engine/render/DrawList.hpp"

namespace sf {

namespace {
uint8_t ToByte(float f) {
    if (!(f > 0)) return 0;  // also NaN
    if (f >= 1) return 255;
    return static_cast<uint8_t>(f * 255.0f + 0.5f);
}
}  // namespace

void DrawList::vertex(float x, float y, Color c, float u, float v) {
    vertices.push_back({x, y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), u, v});
}

}  // namespace sf
