#include "match/FloorFill.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"
#include "match/GameBegin.hpp"
#include "match/WidestView.hpp"

namespace game {

namespace {

const ArtPtr& UnitSquare() {
    static const ArtPtr art = [] {
        auto a = std::make_shared<Art>();
        a->name = "floor fill";
        Primitive p;
        p.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        a->primitives.push_back(p);
        Tessellate(*a);
        return a;
    }();
    return art;
}

// A stretch of a sprite's flat bottom edge in the world, and the art's colour along it.
struct Edge {
    float left, right, y;
    Color color;
};

// The stretches of the lowest line of a sprite's opaque art (see-through strokes hanging below
// it are covered by the fill). A floor with a gap (a pit) has one stretch on each side.
void FlatBottom(const Sprite& s, std::vector<Edge>& out) {
    const GameObject& o = s.gameObject();
    const Pose2 pose = o.worldPose();
    if (std::fabs(WrapDeg(pose.rot)) > 0.5f || s.flipY) return;
    const Mesh& m = s.art->mesh;
    float bottom = m.boundsMax.y;
    for (const Mesh::Part& part : m.parts)
        if (part.opaque)
            for (int i = part.firstVertex; i < part.firstVertex + part.vertexCount; ++i)
                bottom = std::min(bottom, m.vertices[static_cast<size_t>(i)].pos.y);
    const float height = m.boundsMax.y - m.boundsMin.y;
    if (!(height > 0) || bottom >= m.boundsMax.y) return;
    const float tolerance = height * 0.01f;
    // Triangle sides lying on the bottom line, merged into stretches.
    struct Run {
        float lo, hi;
        Color sum;
        int n;
    };
    std::vector<Run> runs;
    for (const Mesh::Part& part : m.parts) {
        if (!part.opaque) continue;
        for (int t = part.firstIndex; t + 2 < part.firstIndex + part.indexCount; t += 3)
            for (int k = 0; k < 3; ++k) {
                const ArtVertex& a =
                    m.vertices[static_cast<size_t>(m.indices[static_cast<size_t>(t + k)])];
                const ArtVertex& b = m.vertices[static_cast<size_t>(
                    m.indices[static_cast<size_t>(t + (k + 1) % 3)])];
                if (a.pos.y > bottom + tolerance || b.pos.y > bottom + tolerance) continue;
                const Color c = Lerp(a.color, b.color, 0.5f);
                runs.push_back({std::min(a.pos.x, b.pos.x), std::max(a.pos.x, b.pos.x), c, 1});
            }
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.lo < b.lo; });
    std::vector<Run> merged;
    for (const Run& r : runs) {
        if (!merged.empty() && r.lo <= merged.back().hi + tolerance) {
            Run& m2 = merged.back();
            m2.hi = std::max(m2.hi, r.hi);
            m2.sum = Color(m2.sum.r + r.sum.r, m2.sum.g + r.sum.g, m2.sum.b + r.sum.b, 1);
            ++m2.n;
        } else {
            merged.push_back(r);
        }
    }
    for (const Run& r : merged) {
        const float k = 1.0f / static_cast<float>(r.n);
        const Color c(r.sum.r * k * s.color.r, r.sum.g * k * s.color.g, r.sum.b * k * s.color.b,
                      s.color.a);
        if (c.a < 0.99f) continue;  // a see-through floor is meant to fade out
        const Vec2 a = pose.apply({r.lo, bottom}), b = pose.apply({r.hi, bottom});
        out.push_back({std::min(a.x, b.x), std::max(a.x, b.x), a.y, c});
    }
}

}  // namespace

void FloorFill::LateFrameTick() {
    setEnabled(false);  // once: the arena stays as it was built
    World& w = world();
    const float bottom = WidestView(w).min.y - margin;
    std::vector<Sprite*> floors;
    const auto* setup = w.findFirst<GameBegin>();
    if (GameObject* arena = setup ? setup->arena() : nullptr)
        for (Sprite* s : arena->getInChildren<Sprite>(false))
            if (s->enabled && s->art) floors.push_back(s);
    // Only the lowest art in its stretch is carried on: what hangs above other art (a hut on
    // the ground, a block on a ledge) is covered by that art's fill.
    struct Piece {
        Sprite* sprite;
        Edge edge;
    };
    std::vector<Piece> pieces;
    std::vector<Edge> edges;
    for (Sprite* s : floors) {
        edges.clear();
        FlatBottom(*s, edges);
        for (const Edge& e : edges)
            if (e.right - e.left >= minWidth && e.y > bottom) pieces.push_back({s, e});
    }
    for (const Piece& p : pieces) {
        const Edge& e = p.edge;
        bool covered = false;
        for (const Piece& q : pieces) {
            const float overlap = std::min(e.right, q.edge.right) - std::max(e.left, q.edge.left);
            if (q.edge.y < e.y - 0.05f && overlap > (e.right - e.left) / 2) covered = true;
        }
        if (covered) continue;
        GameObject* fill = w.createObject(p.sprite->gameObject().name + " (fill)");
        const float overlap = 0.02f;  // under the art's soft edge
        fill->setPosition({(e.left + e.right) / 2, (e.y + overlap + bottom) / 2, 0});
        fill->setLocalScale({e.right - e.left, e.y + overlap - bottom, 1});
        auto* sprite = w.addComponent<Sprite>(fill);
        sprite->art = UnitSquare();
        sprite->color = e.color;
        sprite->sort = p.sprite->sort;
        ++made_;
    }
}

void FloorFill::Describe(TypeBuilder<FloorFill>& t) {
    t.drawingOnly()
        .field("minWidth", &FloorFill::minWidth, "narrower ground is a platform, world units")
        .field("margin", &FloorFill::margin,
               "how far past the widest view's bottom the fill reaches, world units");
}

}  // namespace game
