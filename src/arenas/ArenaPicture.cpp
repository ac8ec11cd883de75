/*
 * Draws one arena into a single mesh, back to front: the sky band, the sorted sprites with the two
 * fighters among them, then the frame. DrawArenaPicture makes these calls on one Picture, whose
 * draw() turns world positions into picture units, cuts what crosses the rounded outline and
 * appends the rest. The order of the calls is therefore the order of depth. The temporary arena
 * can be destroyed before finish() because the triangles have been copied by then, and finish()
 * comes last since it moves the mesh out.
 */
#include "arenas/ArenaPicture.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "arenas/Parralax.hpp"
#include "arenas/ParralaxTree.hpp"
#include "engine/render/Components.hpp"

namespace game {

namespace {

// A vertex in picture units. It carries its colour so that a cut through an edge can blend the
// colour as well as the position.
struct Corner {
    Vec2 p;
    Color c;
};

// The picture's outline, counter-clockwise.
std::vector<Vec2> RoundedRect(Vec2 size, float r) {
    // Gives 24 points, six for each corner. The radius is limited to half the shorter side, else
    // the corner arcs would overlap. A radius of 0 repeats each corner six times, which the
    // clipping tolerates.
    std::vector<Vec2> out;
    const int kSteps = 5;
    Vec2 h = size * 0.5f;
    r = std::min({r, h.x, h.y});
    const Vec2 centers[4] = {
        {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= kSteps; ++i) {
            // Corner k sweeps a quarter turn from -90 + 90k degrees: k = 0 is the lower right,
            // from -90 to 0, and k = 1 the upper right, from 0 to 90. The straight sides are the
            // gaps between two arcs.
            float a = (-90.0f + 90.0f * k + 90.0f * i / kSteps) * kDegToRad;
            out.push_back(centers[k] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    return out;
}

// Needs a convex, counter-clockwise outline: a point to the right of any edge is outside. Points
// on an edge count as inside, and so a zero-length edge (cross product 0) rejects nothing.
bool Inside(const std::vector<Vec2>& clip, Vec2 p) {
    for (size_t i = 0; i < clip.size(); ++i) {
        Vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
        if (Cross(b - a, p - a) < 0) return false;
    }
    return true;
}

// Cuts a convex polygon by every edge of the (convex) clip outline.
void ClipPolygon(std::vector<Corner>& poly, const std::vector<Vec2>& clip,
                 std::vector<Corner>& tmp) {
    // Each pass keeps the part of the polygon left of one clip edge and hands it to the next
    // through the swap. The loop stops early once nothing is left.
    for (size_t i = 0; i < clip.size() && !poly.empty(); ++i) {
        Vec2 a = clip[i], e = clip[(i + 1) % clip.size()] - a;
        tmp.clear();
        for (size_t j = 0; j < poly.size(); ++j) {
            const Corner& p = poly[j];
            const Corner& q = poly[(j + 1) % poly.size()];
            float dp = Cross(e, p.p - a), dq = Cross(e, q.p - a);
            if (dp >= 0) tmp.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                // The two signs differ here, so the divisor cannot be 0. With dp = 3 and dq = -1,
                // t is 0.75: the cut lies three quarters of the way from p to q.
                float t = dp / (dp - dq);
                tmp.push_back({Lerp(p.p, q.p, t), Lerp(p.c, q.c, t)});
            }
        }
        poly.swap(tmp);
    }
}

class Picture {
  public:
    Picture(const ArenaPictureView& v) : view_(v), clip_(RoundedRect(v.size, v.cornerRadius)) {
        // The view's height fills the picture's height, and the visible width follows from the
        // picture's shape. The default view gives 2.4 / 23.38, about 0.103 units per world unit,
        // so it shows x from about -19.5 to 19.5. halfHeight must not be 0.
        scale_ = v.size.y / (2 * v.halfHeight);
        half_ = v.size * 0.5f;
    }
    Vec2 toPicture(Vec2 world) const { return (world - view_.center) * scale_; }
    float top() const { return view_.center.y + view_.halfHeight; }
    float bottom() const { return view_.center.y - view_.halfHeight; }
    float left() const { return view_.center.x - half_.x / scale_; }
    float right() const { return view_.center.x + half_.x / scale_; }

    // One sprite's art, placed by `pose` (world), mirrored as the sprite is, tinted.
    void draw(const Mesh& src, const Pose2& pose, bool flipX, bool flipY, Color tint) {
        Mesh::Part part;
        // The part starts where the shared arrays end now; its counts are taken from their growth
        // once the triangles and outlines are in.
        part.firstIndex = static_cast<int>(mesh_.indices.size());
        part.firstOutline = static_cast<int>(mesh_.outlines.size());
        auto place = [&](Vec2 local) {
            Vec2 l{flipX ? -local.x : local.x, flipY ? -local.y : local.y};
            return toPicture(pose.apply(l));
        };
        placed_.resize(src.vertices.size());
        // The clip outline is convex, so when every vertex is inside, every triangle is too and
        // none needs cutting.
        bool allInside = true;
        for (size_t i = 0; i < src.vertices.size(); ++i) {
            placed_[i] = {place(src.vertices[i].pos), src.vertices[i].color * tint};
            allInside = allInside && Inside(clip_, placed_[i].p);
        }
        for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const Corner* t[3] = {&placed_[static_cast<size_t>(src.indices[i])],
                                  &placed_[static_cast<size_t>(src.indices[i + 1])],
                                  &placed_[static_cast<size_t>(src.indices[i + 2])]};
            triangle(*t[0], *t[1], *t[2], allInside);
        }
        // Soft edges only where the whole piece lies inside: a cut piece has no outline there.
        if (allInside) {
            Pose2 p = pose;
            for (const auto& loop : src.outlines) {
                std::vector<Mesh::Edge> out;
                out.reserve(loop.size());
                for (const Mesh::Edge& e : loop) {
                    Vec2 n{flipX ? -e.normal.x : e.normal.x, flipY ? -e.normal.y : e.normal.y};
                    // Normals are divided by the scale where positions are multiplied, which keeps
                    // them perpendicular under uneven scaling: with scale (2, 1), (0.6, 0.8)
                    // becomes (0.3, 0.8) before it is normalized. A scale of 0 is taken as 1 to
                    // avoid dividing by it.
                    n = Rotate({n.x / (p.scale.x != 0 ? p.scale.x : 1),
                                n.y / (p.scale.y != 0 ? p.scale.y : 1)},
                               p.rot)
                            .normalized();
                    out.push_back({place(e.p), n, e.color * tint});
                }
                mesh_.outlines.push_back(std::move(out));
            }
        }
        part.indexCount = static_cast<int>(mesh_.indices.size()) - part.firstIndex;
        part.outlineCount = static_cast<int>(mesh_.outlines.size()) - part.firstOutline;
        // A sprite wholly outside the picture leaves no empty part behind.
        if (part.indexCount > 0 || part.outlineCount > 0) mesh_.parts.push_back(part);
    }

    // A band of the picture's full width from world height y0 to y1, coloured c0 to c1.
    void band(float y0, float y1, Color c0, Color c1) {
        Mesh m;
        // One world unit too wide on each side, so that the clip outline alone shapes the
        // picture's edge.
        float x0 = left() - 1, x1 = right() + 1;
        m.vertices = {{{x0, y0}, c0}, {{x1, y0}, c0}, {{x1, y1}, c1}, {{x0, y1}, c1}};
        m.indices = {0, 1, 2, 0, 2, 3};
        draw(m, Pose2{}, false, false, Color::White());
    }

    ArtPtr finish(const Mesh* frame) {
        // The frame is already in picture units, while draw() expects world ones. This pose scales
        // by 1 / scale_ and moves to the view's centre, exactly undoing toPicture().
        if (frame)
            draw(*frame, Pose2{{view_.center}, 0, {1 / scale_, 1 / scale_}}, false, false,
                 Color::White());
        mesh_.boundsMin = half_ * -1.0f;
        mesh_.boundsMax = half_;
        auto art = std::make_shared<Art>();
        art->name = "arena picture";
        art->mesh = std::move(mesh_);
        return art;
    }

  private:
    void triangle(const Corner& a, const Corner& b, const Corner& c, bool inside) {
        float lx = std::min({a.p.x, b.p.x, c.p.x}), hx = std::max({a.p.x, b.p.x, c.p.x});
        float ly = std::min({a.p.y, b.p.y, c.p.y}), hy = std::max({a.p.y, b.p.y, c.p.y});
        // A cheap test against the bounding box first. A triangle that passes may still lie
        // outside a rounded corner; clipping then leaves fewer than three points.
        if (hx < -half_.x || lx > half_.x || hy < -half_.y || ly > half_.y) return;
        poly_.assign({a, b, c});
        if (!inside && !(Inside(clip_, a.p) && Inside(clip_, b.p) && Inside(clip_, c.p)))
            ClipPolygon(poly_, clip_, tmp_);
        if (poly_.size() < 3) return;
        int base = static_cast<int>(mesh_.vertices.size());
        for (const Corner& k : poly_)
            mesh_.vertices.push_back({k.p, k.c});
        // The clipped polygon is convex, so a fan from its first point fills it: five points give
        // (0,1,2), (0,2,3) and (0,3,4).
        for (int i = 1; i + 1 < static_cast<int>(poly_.size()); ++i) {
            mesh_.indices.push_back(base);
            mesh_.indices.push_back(base + i);
            mesh_.indices.push_back(base + i + 1);
        }
    }

    ArenaPictureView view_;
    std::vector<Vec2> clip_;
    float scale_ = 1;
    Vec2 half_;
    Mesh mesh_;
    std::vector<Corner> placed_, poly_, tmp_;
};

// A stick figure standing at the origin, facing +x, about as tall as a fighter.
const Art& StickFigure() {
    // Built on the first call and shared by both fighters, who differ only by tint and mirroring.
    // The feet reach about y 0, so a pose at height 0 stands the figure on that line.
    static const Art art = [] {
        Art a;
        auto capsule = [&](Vec2 p, Vec2 q, float r) {
            Primitive k;
            k.kind = Primitive::Capsule;
            k.a = p, k.b = q, k.radius = r;
            a.primitives.push_back(k);
        };
        capsule({-0.7f, 0.2f}, {0, 2.9f}, 0.22f);
        capsule({0.8f, 0.2f}, {0, 2.9f}, 0.22f);
        capsule({0, 2.9f}, {0, 4.9f}, 0.3f);
        capsule({0, 4.7f}, {0.9f, 3.7f}, 0.2f);
        capsule({0.9f, 3.7f}, {1.5f, 4.4f}, 0.18f);
        Primitive head;
        head.kind = Primitive::Circle;
        head.center = {0.05f, 5.55f};
        head.radius = 0.62f;
        a.primitives.push_back(head);
        Primitive blade;
        blade.kind = Primitive::Capsule;
        blade.a = {1.5f, 4.4f}, blade.b = {3.2f, 6.9f}, blade.radius = 0.09f;
        blade.color = Color(0.85f, 0.88f, 0.95f, 1);
        a.primitives.push_back(blade);
        Tessellate(a);
        return a;
    }();
    return art;
}

const Mesh& Frame(Vec2 size, float radius) {
    static Mesh mesh;
    static Vec2 builtFor{-1, -1};
    // The mesh is kept between pictures of the same size. Another size overwrites it, so the
    // returned reference is for immediate use.
    if (builtFor != size) {
        Art a;
        Primitive line;
        line.kind = Primitive::Polyline;
        // Just inside the picture's edge, so that clipping leaves it whole.
        line.points = RoundedRect(size - Vec2{0.06f, 0.06f}, radius - 0.03f);
        // The first two points are repeated so that the line closes and also turns its starting
        // corner.
        line.points.push_back(line.points.front());
        line.points.push_back(line.points[1]);
        // Half of this width is 0.025, less than the 0.03 inset of the line.
        line.width = 0.05f;
        line.color = Color(0.043f, 0.051f, 0.094f, 0.63f);
        a.primitives.push_back(line);
        Tessellate(a);
        mesh = a.mesh;
        builtFor = size;
    }
    return mesh;
}

// The tint the arena's backdrop layers give a sprite at the start of a round.
Color LayerTint(const GameObject& o, const GameObject& root, const Sprite& s, const ArenaRow& row) {
    // The sprite's own Parralax wins, then the nearest ParralaxTree above it that adapts its
    // colour. Either one replaces the sprite's colour instead of multiplying it.
    Color start = row.skyStart.withAlpha(1), end = row.skyEnd.withAlpha(1);
    if (auto* p = o.get<Parralax>(); p && p->AdaptColor) return start;
    for (const GameObject* g = &o; g; g = g->parent()) {
        if (auto* t = g->get<ParralaxTree>(); t && t->AdaptColor) {
            // A ratio of 2 gives the average of the two sky colours: 0.2 and 0.6 make 0.4. A ratio
            // of 0 counts as 1, which leaves the plain sum.
            float d = t->ratioColor != 0 ? t->ratioColor : 1;
            return {(end.r + start.r) / d, (end.g + start.g) / d, (end.b + start.b) / d,
                    (end.a + start.a) / d};
        }
        // Tested after the root itself has been looked at, so a ParralaxTree on the arena's root
        // still counts but the holder's does not.
        if (g == &root) break;
    }
    return s.color;
}

// A sprite to draw; visit is its place in the walk of the tree and settles ties in the sort.
struct Drawn {
    const GameObject* object;
    const Sprite* sprite;
    size_t visit;
};

void Collect(const GameObject& g, std::vector<Drawn>& out) {
    // Only the object's own flag is read: under the inactive holder, nothing is active in the
    // hierarchy. Returning here leaves out the children of a hidden object too.
    if (!g.activeSelf()) return;
    for (auto& c : g.components())
        if (auto* s = dynamic_cast<const Sprite*>(c.get()); s && s->enabled && s->art)
            out.push_back({&g, s, out.size()});
    for (const GameObject* child : g.children())
        Collect(*child, out);
}

}  // namespace

ArtPtr DrawArenaPicture(World& world, const ArenaRow& row, const ArenaPictureView& view) {
    if (!row.built()) return nullptr;
    // Built under an inactive holder: no hook runs, no body is made.
    GameObject* holder = world.createObject("Apercu d'arene");
    holder->setActive(false);
    GameObject* arena = world.instantiate(row.arena.name, holder);
    if (!arena) {
        world.destroy(holder);
        return nullptr;
    }
    Picture pic(view);
    // The sky strip of the match scene runs from y 40 (its start colour) down to y -16.
    float skyTop = 40, skyBottom = -16;
    // Either half may be given alone, the other keeping its default: centre 12 and height 56 give
    // 40 and -16 again.
    if (row.hasSkyScale || row.hasSkyPosition) {
        float cy = row.hasSkyPosition ? row.skyPosition.y : 12;
        float h = row.hasSkyScale ? row.skyScale.y : 56;
        skyTop = cy + h / 2, skyBottom = cy - h / 2;
    }
    auto skyAt = [&](float y) {
        // 0 at the top of the strip, 1 at its bottom, held at the end colours beyond: y 12 on the
        // default strip gives 28 / 56 = 0.5. A strip without height takes the start colour.
        float t = skyTop != skyBottom ? Clamp((skyTop - y) / (skyTop - skyBottom), 0.0f, 1.0f) : 0;
        return Lerp(row.skyStart.withAlpha(1), row.skyEnd.withAlpha(1), t);
    };
    pic.band(pic.bottom(), pic.top(), skyAt(pic.bottom()), skyAt(pic.top()));

    std::vector<Drawn> drawn;
    Collect(*arena, drawn);
    std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        if (a.sprite->sort.sortingLayer != b.sprite->sort.sortingLayer)
            return a.sprite->sort.sortingLayer < b.sprite->sort.sortingLayer;
        if (a.sprite->sort.order != b.sprite->sort.order)
            return a.sprite->sort.order < b.sprite->sort.order;
        return a.visit < b.visit;
    });
    // The fighters at their start, drawn where the default sorting layer falls among the arena's.
    bool fightersDrawn = false;
    auto drawFighters = [&] {
        fightersDrawn = true;
        const Mesh& stick = StickFigure().mesh;
        pic.draw(stick, Pose2{{-8.45f, 0}, 0, {1, 1}}, false, false, Color(0.25f, 0.55f, 1, 1));
        pic.draw(stick, Pose2{{8.45f, 0}, 0, {1, 1}}, true, false, Color(1, 0.3f, 0.26f, 1));
    };
    const int kDefaultLayer = 2;  // the fighters' sorting layer ("Default")
    for (const Drawn& d : drawn) {
        // The fighters go in just before the first sprite that belongs in front of them. Sprites
        // of the default layer with order 0 or less stay behind.
        if (!fightersDrawn &&
            (d.sprite->sort.sortingLayer > kDefaultLayer ||
             (d.sprite->sort.sortingLayer == kDefaultLayer && d.sprite->sort.order > 0)))
            drawFighters();
        pic.draw(d.sprite->art->mesh, d.object->worldPose(), d.sprite->flipX, d.sprite->flipY,
                 LayerTint(*d.object, *arena, *d.sprite, row));
    }
    // No sprite was in front of the fighters, or the arena shows none at all.
    if (!fightersDrawn) drawFighters();
    world.destroy(holder);
    return pic.finish(&Frame(view.size, view.cornerRadius));
}

}  // namespace game
