/*
 * Repaints the texture from a timer started in OnStart; each repaint draws a new base colour and
 * lets it drift from pixel to pixel.
 */
#include "arenas/TextureChange.hpp"

#include "engine/core/World.hpp"

namespace game {

void textureChange::OnStart() {
    random_.reseed(world().random().seed() ^ 0x9e3779b97f4a7c15ull);
    // A texture set beforehand wins over the one on this object.
    if (!texture) texture = gameObject().get<WritableTexture>();
    InvokeRepeating("saveall", 1, 2);
}

void textureChange::saveall() {
    WritableTexture* tex = texture.get();
    if (!tex) return;
    Random& r = random_;
    Color c{r.rangeFloat(0, 0.3f), r.rangeFloat(0.3f, 1), r.rangeFloat(0.6f, 1), 1};
    // The walk runs along y and carries on into the next column, so neighbours in a column differ
    // by at most 0.3 a channel before clamping.
    for (int x = 0; x < tex->width; ++x)
        for (int y = 0; y < tex->height; ++y) {
            tex->setPixel(x, y, c);
            float dr = r.rangeFloat(-0.3f, 0.3f), dg = r.rangeFloat(-0.3f, 0.3f),
                  db = r.rangeFloat(-0.3f, 0.3f);
            // The walk itself is not clamped; the texture clamps what it stores.
            c = {c.r + dr, c.g + dg, c.b + db, c.a + 1};
        }
    tex->apply();
}

void textureChange::Describe(TypeBuilder<textureChange>& t) {
    t.field("texture", &textureChange::texture, "the writable texture (default: this object's)")
        .method("saveall", &textureChange::saveall);
}

}  // namespace game
