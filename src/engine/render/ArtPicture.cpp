/*
 * Renders one mesh offscreen twice, over black and over white, and works out straight alpha and
 * colour from the difference between the two pictures. Both passes must use the same view and
 * size, because they are compared byte by byte.
 */
#include "engine/render/ArtPicture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.hpp"
#include "engine/render/Painter.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace sf {

bool DrawArtPicture(const Art& art, int size, std::vector<uint8_t>& rgba, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "cannot draw \"" + art.name + "\" at " + std::to_string(size) + ": " + why;
        return false;
    };
    const Mesh& m = art.mesh;
    Vec2 span = m.boundsMax - m.boundsMin;
    float extent = std::max(span.x, span.y);
    // Written as a negation so that a NaN extent is refused along with an empty one.
    if (size < 4 || !(extent > 0) || m.indices.empty()) return fail("nothing to draw");
    auto backend = SdlRenderBackend::CreateOffscreen(size, size);
    if (!backend) return fail("no software renderer");

    Vec2 screen{static_cast<float>(size), static_cast<float>(size)};
    // Two pixels are taken off for the border: size 64 and extent 2 give 62 / 2 = 31 pixels per
    // unit.
    Affine view =
        Affine::View((m.boundsMin + m.boundsMax) * 0.5f, (screen.x - 2.0f) / extent, screen);
    // The renderer clears to an opaque colour: drawing over black and over white gives the
    // coverage of each pixel (white shows through by 1 - alpha) and its colour.
    std::vector<uint8_t> over[2];
    for (int i = 0; i < 2; ++i) {
        DrawList list;
        list.clearColor = i == 0 ? Color::Black() : Color::White();
        Painter painter(list);
        painter.setScreen(screen);
        if (!painter.mesh(m, view, Color::White())) return fail("it is degenerate");
        backend->draw(list);
        int w = 0, h = 0;
        if (!backend->readPixels(over[i], w, h) || w != size || h != size)
            return fail("cannot read the picture back");
    }
    rgba.assign(over[0].size(), 0);
    for (size_t p = 0; p < rgba.size(); p += 4) {
        int shows = 0;
        for (int c = 0; c < 3; ++c)
            shows += over[1][p + c] - over[0][p + c];
        // A difference of 51 in each channel sums to 153, and 153 / 765 = 0.2 shows through, so
        // alpha is 0.8. A black-pass value of 160 then becomes 160 / 0.8 = 200.
        float alpha = std::clamp(1.0f - static_cast<float>(shows) / (3.0f * 255.0f), 0.0f, 1.0f);
        // Uncovered pixels keep their zeros, which also avoids dividing by zero below.
        if (alpha <= 0) continue;
        for (int c = 0; c < 3; ++c)
            rgba[p + c] = static_cast<uint8_t>(
                std::min(255.0f, std::round(static_cast<float>(over[0][p + c]) / alpha)));
        rgba[p + 3] = static_cast<uint8_t>(std::round(alpha * 255.0f));
    }
    return true;
}

}  // namespace sf
