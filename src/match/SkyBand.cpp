/*
 * OnStart records each item's place in the band, half height and authored scale; LateFrameTick
 * works out scale and height from these records and the camera alone, so no error builds up over
 * the frames. It writes scale and y but hands x and z back unchanged, which leaves sideways
 * movement to others. OnStart ends with one such pass, so the items are placed at once.
 */
#include "match/SkyBand.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

namespace {

// Half the height of what a sprite draws, in world units.
float HalfHeight(const GameObject& o) {
    // Without a sprite or art the result is 0, and the item's position alone is then kept inside
    // the band.
    const auto* s = o.get<Sprite>();
    if (!s || !s->art) return 0;
    const Mesh& m = s->art->mesh;
    return (m.boundsMax.y - m.boundsMin.y) / 2 * std::abs(o.lossyScale().y);
}

}  // namespace

void SkyBand::OnStart() {
    if (!camera)
        if (GameObject* o = Find("Main Camera")) camera = o->get<Camera>();
    std::vector<GameObject*> objects;
    for (GameObject* c : gameObject().children())
        objects.push_back(c);
    if (objects.empty()) objects.push_back(&gameObject());
    // Their authored heights keep their order in the band: the highest nearest its top.
    float lo = objects.front()->position().y, hi = lo;
    for (GameObject* o : objects) {
        lo = std::min(lo, o->position().y);
        hi = std::max(hi, o->position().y);
    }
    items_.clear();
    for (GameObject* o : objects) {
        // The highest item gets 0 and the lowest 1: heights 10, 8 and 6 give 0, 0.5 and 1. A
        // single item, or items all at one height, would divide by zero and go to the middle
        // instead.
        float place = hi > lo ? (hi - o->position().y) / (hi - lo) : 0.5f;
        items_.push_back({o, place, HalfHeight(*o), o->localScale()});
    }
    LateFrameTick();
}

void SkyBand::LateFrameTick() {
    const Camera* cam = camera.get();
    if (!cam || !cam->owner()) return;
    const float size = cam->viewSize, viewTop = cam->gameObject().position().y + size;
    // viewSize is half the view's height. At twice referenceSize the zoom is 2, so items double in
    // the world and look unchanged on screen. A referenceSize of 0 or less keeps the authored
    // scale.
    const float zoom = referenceSize > 0 ? size / referenceSize : 1;
    for (const Item& it : items_) {
        GameObject* o = it.object.get();
        if (!o) continue;
        const Vec3 scale = it.scale * zoom;
        if (o->localScale().x != scale.x || o->localScale().y != scale.y) o->setLocalScale(scale);
        // The item's own height stays inside the band.
        const float half = it.halfHeight * zoom;
        // With the camera at height 0, size 10, a half height of 1 and the default fractions, the
        // limits are 5.6 and 3, and a place of 0.5 gives 4.3. An item taller than the band makes
        // the limits cross, and it is then centred on the band.
        const float bandTop = viewTop - top * 2 * size - half;
        const float bandBottom = viewTop - bottom * 2 * size + half;
        const float y = bandBottom < bandTop ? bandTop + (bandBottom - bandTop) * it.place
                                             : (bandTop + bandBottom) / 2;
        Vec3 p = o->position();
        if (p.y != y) o->setPosition({p.x, y, p.z});
    }
}

void SkyBand::Describe(TypeBuilder<SkyBand>& t) {
    t.order(200)
        .drawingOnly()
        .field("camera", &SkyBand::camera, "the camera whose view holds the band")
        .field("top", &SkyBand::top, "the band's top, a fraction of the view height from its top")
        .field("bottom", &SkyBand::bottom,
               "the band's bottom, a fraction of the view height from its top")
        .field("referenceSize", &SkyBand::referenceSize,
               "the camera's view size at which the authored sizes hold");
}

}  // namespace game
