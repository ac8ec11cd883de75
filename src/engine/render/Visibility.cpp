/*
 * Builds one world-space box around an object's enabled drawables and tests it against the view
 * rectangle of each active camera that draws its layer. seen() refreshes the camera list first if
 * the world's counts moved, then takes the object's component pointers from a cache, so a steady
 * scene costs little more than the box arithmetic. The answer errs towards visible: the box can
 * overlap a view that the shapes inside it miss.
 */
#include "engine/render/Visibility.hpp"

#include <algorithm>

#include "engine/render/Components.hpp"

namespace sf {

namespace {

struct Box {
    // Starts inside out, so the first add sets both corners and a box with nothing added still
    // reads as empty.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    bool empty() const { return lo.x > hi.x; }
    void add(Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // All four corners go through the pose, because under rotation two opposite corners alone
    // would not bound the rectangle.
    void addRect(const Pose2& pose, Vec2 a, Vec2 b) {
        add(pose.apply(a));
        add(pose.apply({b.x, a.y}));
        add(pose.apply(b));
        add(pose.apply({a.x, b.y}));
    }
};

}  // namespace

// An object's drawables, found once (casting every component each frame costs more than the
// rest of the test); made again when its components change.
const VisibilityTest::Drawables& VisibilityTest::drawablesOf(const GameObject& o) {
    Drawables& d = drawables_[&o];
    // The map is keyed by address, which a later object may reuse, so the stored handle must match
    // as well.
    if (d.object == o.handle() && d.components == o.components().size()) return d;
    d.object = o.handle();
    d.components = o.components().size();
    d.sprites.clear();
    d.textures.clear();
    d.lines.clear();
    for (auto& c : o.components()) {
        if (auto* s = ComponentCast<Sprite>(c.get()))
            d.sprites.push_back(s);
        else if (auto* t = ComponentCast<WritableTexture>(c.get()))
            d.textures.push_back(t);
        else if (auto* l = ComponentCast<LineStrip>(c.get()))
            d.lines.push_back(l);
    }
    return d;
}

namespace {

Box DrawnBounds(const GameObject& o, const VisibilityTest::Drawables& d) {
    Box box;
    if (d.sprites.empty() && d.textures.empty() && d.lines.empty()) return box;
    Pose2 pose = o.worldPose();
    for (const Sprite* s : d.sprites)
        if (s->enabled && s->art && !s->art->mesh.vertices.empty())
            box.addRect(pose, s->art->mesh.boundsMin, s->art->mesh.boundsMax);
    for (const WritableTexture* t : d.textures)
        if (t->enabled) box.addRect(pose, t->size * -0.5f, t->size * 0.5f);
    for (const LineStrip* l : d.lines) {
        if (!l->enabled) continue;
        // Half the wider end pads each point on both axes: widths 2 and 4 pad by 2.
        float w = std::max(l->startWidth, l->endWidth) * 0.5f;
        for (const Vec3& p : l->points) {
            Vec2 q = l->useWorldSpace ? p.xy() : pose.apply(p.xy());
            box.add(q - Vec2{w, w});
            box.add(q + Vec2{w, w});
        }
    }
    return box;
}

}  // namespace

bool VisibilityTest::seen(const World& world, const GameObject& object, Vec2 screenSize) {
    if (world.sceneLoads() != loads_ || world.liveObjectCount() != objects_) {
        if (world.sceneLoads() != loads_) drawables_.clear();
        loads_ = world.sceneLoads();
        objects_ = world.liveObjectCount();
        cameras_.clear();
        world.forEachObject([&](GameObject* g) {
            for (auto& c : g->components())
                if (auto* cam = ComponentCast<Camera>(c.get())) cameras_.push_back(cam);
        });
    }
    Box box = DrawnBounds(object, drawablesOf(object));
    if (box.empty() || !(screenSize.y > 0)) return false;
    float aspect = screenSize.x / screenSize.y;
    int layer = object.layer();
    // The mask is shifted by the layer below, so it must stay within 0 to 31.
    if (layer < 0 || layer > 31) return false;
    for (const Ref<Camera>& r : cameras_) {
        Camera* cam = r.get();
        if (!cam || !cam->gameObject().activeInHierarchy() || !((cam->cullingMask >> layer) & 1u))
            continue;
        Vec2 c = cam->gameObject().position().xy();
        // viewSize is half the view's height: 5 on a 1920x1080 screen gives h = 5 and w of about
        // 8.9.
        float h = std::max(cam->viewSize, Camera::kMinViewSize), w = h * aspect;
        if (box.hi.x >= c.x - w && box.lo.x <= c.x + w && box.hi.y >= c.y - h &&
            box.lo.y <= c.y + h)
            return true;
    }
    return false;
}

}  // namespace sf
