/*
 * Turns a world into one frame's draw list. A single walk over the objects collects drawables,
 * cameras and screen images with interpolated poses; these are sorted, and the cameras then draw
 * the items their culling masks admit through the painter into list_. The walk counts on a parent
 * coming before its children and on one branch ending before the next starts, because stack_ holds
 * just the current path. Items, views and images keep raw component pointers, so they are used
 * only within the render call that collected them.
 */
#include "engine/render/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"

namespace sf {

namespace {

// A child's world pose from its parent's, as the scene graph composes it.
Pose2 Compose(const Pose2& parent, const GameObject& g) {
    Vec3 lp = g.localPosition(), ls = g.localScale();
    Pose2 w;
    w.pos = parent.apply(lp.xy());
    // One negative axis reverses the sense of rotation: under a parent at 30 degrees with scale
    // (-1, 1), a local 20 gives 10 and not 50. Two negative axes have a positive product and
    // cancel out.
    bool mirrored = parent.scale.x * parent.scale.y < 0;
    w.rot = mirrored ? parent.rot - g.localRotation() : parent.rot + g.localRotation();
    w.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    return w;
}

// The range test must come first, as shifting a 32-bit value by a negative count or by 32 and more
// is undefined. A layer outside 0..31 is seen by no camera.
bool InMask(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Goes round the box in the same order as kQuadUv, so that corner i takes texture coordinate i.
void Corners(const Affine& A, Vec2 lo, Vec2 hi, Vec2 out[4]) {
    out[0] = A.apply({lo.x, hi.y});  // top left of the local box (y up)
    out[1] = A.apply({hi.x, hi.y});
    out[2] = A.apply({hi.x, lo.y});
    out[3] = A.apply({lo.x, lo.y});
}

const Vec2 kQuadUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

void SceneRenderer::render(World& world, float alpha) {
    const Vec2 screen = backend_.outputSize();
    list_.clear();
    list_.clearColor = Color::Black();
    painter_.setScreen(screen);
    // A NaN is caught here because it would spread into the pose of each simulated body; the
    // newest physics state is shown instead.
    alpha_ = std::isfinite(alpha) ? Clamp(alpha, 0.0f, 1.0f) : 1.0f;
    stack_.clear();
    items_.clear();
    cameras_.clear();
    images_.clear();

    world.forEachObject([this](GameObject* g) { visit(g); });

    sorted_.resize(items_.size());
    for (size_t i = 0; i < sorted_.size(); ++i)
        sorted_[i] = static_cast<uint32_t>(i);
    // std::sort does not keep equal elements in order, so the index settles ties: with equal layer
    // and order, the object visited later is drawn on top.
    std::sort(sorted_.begin(), sorted_.end(), [this](uint32_t a, uint32_t b) {
        const Item &x = items_[a], &y = items_[b];
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        if (x.order != y.order) return x.order < y.order;
        return a < b;
    });
    std::sort(cameras_.begin(), cameras_.end(), [](const View& a, const View& b) {
        if (a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
        return a.seq < b.seq;
    });

    for (size_t k = 0; k < cameras_.size(); ++k) {
        const Camera& cam = *cameras_[k].camera;
        // The first camera's background becomes the frame's clear colour whatever its clear flag
        // says. Later cameras with the flag set cover what is already drawn with a full-screen
        // quad. Without a camera the frame stays black behind the images.
        if (k == 0) {
            list_.clearColor = cam.background;
        } else if (cam.clear) {
            Vec2 full[4] = {{0, 0}, {screen.x, 0}, {screen.x, screen.y}, {0, screen.y}};
            painter_.quad(0, full, nullptr, cam.background);
        }
        const float ppu = cam.pixelsPerUnit(screen);
        // Written as a negation so that NaN fails too. The test follows the background step, so a
        // camera without a usable scale still clears.
        if (!(ppu > 0) || !std::isfinite(ppu)) continue;
        const Affine view = Affine::View(cameras_[k].center, ppu, screen);
        for (uint32_t i : sorted_) {
            const Item& item = items_[i];
            if (InMask(cam.cullingMask, item.layer)) drawItem(item, view, ppu);
        }
    }
    drawImages();
    backend_.draw(list_);
    backend_.present();
}

void SceneRenderer::visit(GameObject* g) {
    if (!g->activeInHierarchy() || g->destroyed()) return;
    // Leaves finished branches until the parent is on top: with A, B, C on the path, another child
    // of A pops C and B. If the parent was never pushed, the stack runs empty and the object has
    // to supply its own world pose below.
    while (!stack_.empty() && stack_.back().object != g->parent())
        stack_.pop_back();
    Node node{g, {}, -1};
    if (!stack_.empty()) {
        node.pose = Compose(stack_.back().pose, *g);
        node.image = stack_.back().image;
    } else {
        node.pose = g->parent() ? g->worldPose() : Compose(Pose2{}, *g);
    }
    // Replaces the pose composed from the parent. Children compose with this node, so they move
    // along with the smoothed body.
    if (auto* rb = g->get<RigidBody>(); rb && rb->simulated()) {
        // Between the last two physics states; the scale still comes from the hierarchy.
        Pose2 now = g->worldPose();
        node.pose.pos = Lerp(rb->prevPos, now.pos, alpha_);
        // Wrapping the difference avoids a spin back through the full turn: from 350 to 10
        // degrees, -340 becomes 20, and alpha 0.5 gives 360 rather than 180.
        node.pose.rot = rb->prevRot + WrapDeg(now.rot - rb->prevRot) * alpha_;
    }

    for (const auto& c : g->components()) {
        Component* comp = c.get();
        Item item{comp, Kind::Sprite, g->layer(), 0, 0, node.pose};
        if (auto* s = dynamic_cast<Sprite*>(comp)) {
            if (!s->enabled || !s->art) continue;
            item.sortingLayer = s->sort.sortingLayer, item.order = s->sort.order;
        } else if (auto* t = dynamic_cast<TextLabel*>(comp)) {
            if (!t->enabled || t->text.empty()) continue;
            item.kind = Kind::Text;
            item.sortingLayer = t->sort.sortingLayer, item.order = t->sort.order;
        } else if (auto* l = dynamic_cast<LineStrip*>(comp)) {
            // drawLine divides by the point count less one and relies on this check.
            if (!l->enabled || l->pointCount() < 2) continue;
            item.kind = Kind::Line;
            item.sortingLayer = l->sort.sortingLayer, item.order = l->sort.order;
        } else if (auto* p = dynamic_cast<ParticleEmitter*>(comp)) {
            if (p->particles().empty()) continue;
            item.kind = Kind::Particles;
            item.sortingLayer = p->sort.sortingLayer, item.order = p->sort.order;
        } else if (auto* w = dynamic_cast<WritableTexture*>(comp)) {
            if (!w->enabled) continue;
            item.kind = Kind::Texture;
            item.sortingLayer = w->sort.sortingLayer, item.order = w->sort.order;
        } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
            // seq is the number of cameras found so far; it breaks ties in depth, since sorting
            // moves the views themselves.
            cameras_.push_back(
                {cam, node.pose.pos + cam->drawOffset, static_cast<uint32_t>(cameras_.size())});
            continue;
        } else if (auto* img = dynamic_cast<ScreenImage*>(comp)) {
            // A top image has depth 0 and parent -1, an image below it depth 1. Links are indices
            // because images_ may move its storage as it grows. Disabled images are recorded as
            // well, so that their children keep their place in the order.
            int depth = node.image >= 0 ? images_[static_cast<size_t>(node.image)].depth + 1 : 0;
            images_.push_back({img, node.image, depth});
            node.image = static_cast<int>(images_.size()) - 1;
            continue;
        } else {
            continue;
        }
        items_.push_back(item);
    }
    // Pushed once pose and nearest image are settled, because the children inherit both.
    stack_.push_back(node);
}

void SceneRenderer::drawItem(const Item& item, const Affine& view, float ppu) {
    switch (item.kind) {
        case Kind::Sprite: {
            const auto& s = static_cast<const Sprite&>(*item.component);
            Affine flip = Affine::Scale(s.flipX ? -1.0f : 1.0f, s.flipY ? -1.0f : 1.0f);
            Affine A = view * Affine::FromPose(item.pose) * flip;
            // The root of the determinant's size is the mean scale in pixels per local unit: axes
            // scaled by 40 and 90 give 3600, hence 60. Flips can make the determinant negative,
            // which the root could not take.
            painter_.mesh(s.art->meshFor(std::sqrt(std::fabs(A.det()))), A, s.color);
            return;
        }
        case Kind::Text:
            drawText(item, view);
            return;
        case Kind::Line:
            drawLine(item, view, ppu);
            return;
        case Kind::Particles:
            drawParticles(item, view, ppu);
            return;
        case Kind::Texture:
            drawTexture(item, view);
            return;
    }
}

void SceneRenderer::drawText(const Item& item, const Affine& view) {
    const auto& t = static_cast<const TextLabel&>(*item.component);
    const float h = t.fontSize * t.pointSize;
    if (!(h > 0) || !std::isfinite(h)) return;
    Affine A = view * Affine::FromPose(item.pose);
    if (A.det() > 0) A = A * Affine::Scale(-1, 1);  // mirrored object: keep the text readable
    // The height on screen after camera and object scale. It picks the raster size below; text
    // under one pixel, or with a NaN height, is dropped.
    const float px = A.applyDir({0, h}).magnitude();
    if (!(px >= 1)) return;
    // No glyph is wider than a line is tall: skip text that cannot reach the screen before
    // asking for its texture.
    const float reach = h * static_cast<float>(t.text.size());
    Vec2 box[4];
    // Extends to both sides so that it holds the text under each alignment: 5 bytes at h = 2 reach
    // 10 units left and right. Bytes are never fewer than UTF-8 characters, so the box errs on the
    // large side.
    Corners(A, {-reach, -h / 2}, {reach, h / 2}, box);
    Vec2 lo = box[0], hi = box[0];
    for (Vec2 p : box)
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)},
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    if (!painter_.visible(lo, hi)) return;
    // Rounding lets nearly equal sizes share a texture: 23.6 and 24.3 both ask for 24. Above 512
    // the texture is stretched, since the quad's size comes from h.
    TextImage img =
        backend_.text(t.text, static_cast<int>(std::lround(std::min(px, 512.0f))), t.bold);
    // Texture 0 means a plain coloured quad to the painter, so going on would draw a solid box in
    // place of the text.
    if (img.texture == 0 || img.width <= 0 || img.height <= 0) return;
    const float w = h * static_cast<float>(img.width) / static_cast<float>(img.height);
    const float left = t.align == TextAlign::Left ? 0 : t.align == TextAlign::Right ? -w : -w / 2;
    Vec2 corners[4];
    Corners(A, {left, -h / 2}, {left + w, h / 2}, corners);
    painter_.quad(img.texture, corners, kQuadUv, t.color);
}

void SceneRenderer::drawLine(const Item& item, const Affine& view, float ppu) {
    const auto& l = static_cast<const LineStrip&>(*item.component);
    const int n = l.pointCount();
    const Affine A = l.useWorldSpace ? view : view * Affine::FromPose(item.pose);
    linePts_.resize(static_cast<size_t>(n));
    lineWidths_.resize(static_cast<size_t>(n));
    lineColors_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Spaced by index, not by distance: the third of 5 points gets 0.5 wherever it lies.
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        size_t k = static_cast<size_t>(i);
        linePts_[k] = A.apply(l.points[k].xy());
        // Only the camera scales the width; the object's own scale moves the points but does not
        // thicken the line.
        lineWidths_[k] = Lerp(l.startWidth, l.endWidth, t) * ppu;
        lineColors_[k] = Lerp(l.startColor, l.endColor, t);
        if (!linePts_[k].finite() || !std::isfinite(lineWidths_[k])) return;
    }
    painter_.line(linePts_.data(), lineWidths_.data(), lineColors_.data(), n);
}

void SceneRenderer::drawParticles(const Item& item, const Affine& view, float ppu) {
    const auto& e = static_cast<const ParticleEmitter&>(*item.component);
    for (const ParticleEmitter::Particle& p : e.particles()) {
        const float t = p.life > 0 ? Clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        // Particle positions are already in world space, so the item's pose is left out.
        const Vec2 s = view.apply(p.pos);
        const float r = p.size * 0.5f * ppu;
        if (e.trail && e.trailLength > 0) {
            Color c = e.trailColor;
            c.a *= 1 - t;
            // Drawn before the dot, so the dot covers its head. The tail lies back along the
            // velocity: speed 4 with trailLength 0.25 gives 1 world unit. Its alpha fades to
            // nothing by the end of the particle's life.
            painter_.streak(s, view.apply(p.pos - p.vel * e.trailLength), std::max(r, 0.5f), c);
        }
        painter_.dot(s, r, Lerp(e.startColor, e.endColor, t));
    }
}

void SceneRenderer::drawTexture(const Item& item, const Affine& view) {
    auto& tex = static_cast<WritableTexture&>(*item.component);
    const int w = tex.width, h = tex.height;
    if (w <= 0 || h <= 0 || tex.pixels().size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return;
    // A new size needs a new texture, and the uploaded version is forgotten because the new one
    // holds none of the pixels. If creation fails the id stays 0, so the next frame tries again.
    if (tex.backendTexture == 0 || tex.backendWidth != w || tex.backendHeight != h) {
        if (tex.backendTexture) backend_.destroyTexture(tex.backendTexture);
        tex.backendTexture = backend_.createTexture(w, h);
        tex.backendWidth = w, tex.backendHeight = h;
        tex.uploadedVersion = 0;
    }
    if (tex.backendTexture == 0) return;
    if (tex.uploadedVersion != tex.version()) {
        backend_.updateTexture(tex.backendTexture, tex.pixels(), w, h);
        tex.uploadedVersion = tex.version();
    }
    Vec2 half = tex.size * 0.5f, corners[4];
    Corners(view * Affine::FromPose(item.pose), -half, half, corners);
    painter_.quad(tex.backendTexture, corners, kQuadUv, Color::White());
}

bool SceneRenderer::imageBefore(int a, int b) const {
    // Parents before their children; siblings by order, then visit order.
    auto parent = [this](int i) { return images_[static_cast<size_t>(i)].parent; };
    int da = images_[static_cast<size_t>(a)].depth, db = images_[static_cast<size_t>(b)].depth;
    // Lifts the deeper image to the other's depth. Meeting the other on the way makes it an
    // ancestor, which is drawn first.
    for (; da > db; --da)
        if ((a = parent(a)) == b) return false;
    for (; db > da; --db)
        if ((b = parent(b)) == a) return true;
    if (a == b) return false;
    // At equal depth both climb together until they are siblings; two top images share the parent
    // -1, so the loop ends. The orders compared are those of these ancestors: a child with order 9
    // under a root of order 1 still comes before a root of order 2.
    while (parent(a) != parent(b))
        a = parent(a), b = parent(b);
    int oa = images_[static_cast<size_t>(a)].image->order;
    int ob = images_[static_cast<size_t>(b)].image->order;
    return oa != ob ? oa < ob : a < b;
}

void SceneRenderer::drawImages() {
    if (images_.empty()) return;
    imageOrder_.resize(images_.size());
    for (size_t i = 0; i < imageOrder_.size(); ++i)
        imageOrder_[i] = static_cast<uint32_t>(i);
    std::sort(imageOrder_.begin(), imageOrder_.end(), [this](uint32_t a, uint32_t b) {
        return imageBefore(static_cast<int>(a), static_cast<int>(b));
    });
    const Vec2 screen = painter_.screen();
    const Vec2 canvas = Canvas::Size(screen);
    for (uint32_t i : imageOrder_) {
        const ScreenImage& img = *images_[i].image;
        // Skips this image alone; its children are tested by their own flags.
        if (!img.enabled) continue;
        Vec2 c[4];
        img.corners(canvas, c);
        for (Vec2& p : c)
            p = Canvas::ToScreen(p, screen);
        // c: bottom-left, top-left, top-right, bottom-right on screen.
        const Mesh* mesh = img.art ? &img.art->mesh : nullptr;
        if (mesh && !mesh->vertices.empty()) {
            Vec2 lo = mesh->boundsMin, size = mesh->boundsMax - mesh->boundsMin;
            if (!(size.x > 0)) size.x = 1;
            if (!(size.y > 0)) size.y = 1;
            // Screen pixels per mesh unit along each edge: a mesh 4 wide on a 200 pixel edge gives
            // 50. Using the edges carries the image's rotation and scale into the matrix, whose
            // columns these vectors are.
            Vec2 ex = (c[3] - c[0]) / size.x, ey = (c[1] - c[0]) / size.y;
            Affine A{ex.x, ey.x, ex.y, ey.y, 0, 0};
            // Chosen so that the mesh's lower bound lands on the bottom-left corner.
            Vec2 t = c[0] - A.applyDir(lo);
            A.tx = t.x, A.ty = t.y;
            painter_.mesh(*mesh, A, img.color);
        } else {
            Vec2 q[4] = {c[1], c[2], c[3], c[0]};
            painter_.quad(0, q, nullptr, img.color);
        }
    }
}

}  // namespace sf
