/*
 * Keeps a texture's pixels in memory as packed 32-bit values, row by row, converting to and from
 * float colours on access. resize sets the dimensions and buffer together, and pixel access relies
 * on the two agreeing.
 */
#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"

namespace sf {

namespace {
uint32_t Byte(float f) {
    // Written as a negation so that NaN also becomes 0; further down, 0.5 rounds to 128.
    if (!(f > 0)) return 0;
    if (f >= 1) return 255;
    return static_cast<uint32_t>(f * 255.0f + 0.5f);
}
}  // namespace

uint32_t PackRgba8(Color c) {
    // Red takes the lowest byte, so opaque red packs to 0xFF0000FF.
    return Byte(c.r) | Byte(c.g) << 8 | Byte(c.b) << 16 | Byte(c.a) << 24;
}

Color UnpackRgba8(uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>(p & 0xFF) * k, static_cast<float>(p >> 8 & 0xFF) * k,
            static_cast<float>(p >> 16 & 0xFF) * k, static_cast<float>(p >> 24 & 0xFF) * k};
}

void WritableTexture::resize(int w, int h) {
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) {
        LogWarning("texture on '" + (owner() ? gameObject().path() : std::string("?")) +
                   "': size " + std::to_string(w) + "x" + std::to_string(h) + " clamped to 0.." +
                   std::to_string(kMaxSide));
        w = Clamp(w, 0, kMaxSide);
        h = Clamp(h, 0, kMaxSide);
    }
    width = w;
    height = h;
    // Old pixels are discarded even when the size stays the same; every pixel restarts as
    // transparent black.
    pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    ++version_;
}

void WritableTexture::setPixel(int x, int y, Color c) {
    // The buffer size is checked too, since the index is computed from width and height.
    if (x < 0 || y < 0 || x >= width || y >= height ||
        pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        // Once warnedRange_ is set, further bad writes are dropped silently.
        if (!warnedRange_)
            LogWarning("texture on '" + (owner() ? gameObject().path() : std::string("?")) +
                       "': pixel " + std::to_string(x) + "," + std::to_string(y) + " is outside " +
                       std::to_string(width) + "x" + std::to_string(height));
        warnedRange_ = true;
        return;
    }
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
        PackRgba8(c);
}

Color WritableTexture::getPixel(int x, int y) const {
    // Reads outside the texture give the clear colour without a warning.
    if (x < 0 || y < 0 || x >= width || y >= height ||
        pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return Color::Clear();
    return UnpackRgba8(
        pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
}

}  // namespace sf
