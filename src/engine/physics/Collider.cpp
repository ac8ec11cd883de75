/*
 * Turns collider components into Box2D fixtures and keeps them in step with the object's pose,
 * scale, activity and settings. The central path is rebuild: it drops the old fixtures, picks the
 * body to attach to, works out the object's pose relative to that body, lets the subclass emit
 * convex pieces or circles through buildShapes, and creates a fixture for those Box2D can hold.
 * Setters and change callbacks either call rebuild or adjust the existing fixtures or static body
 * when the shapes themselves stay valid. The Describe functions at the end read the same settings
 * from data, within world bounds.
 */
#include "engine/physics/Collider.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/geometry/Polygon.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"

namespace sf {

namespace {
// Pose of `o` in the frame of a body at `bodyPos`, `bodyRotDeg` (bodies have no scale).
Pose2 RelativeTo(const Pose2& o, Vec2 bodyPos, float bodyRotDeg) {
    Pose2 r;
    // The offset is turned back by the body's angle to land in its frame: an object at (3, 0) and
    // a body at (1, 0) turned 90 degrees give (2, 0), then (0, -2).
    r.pos = Rotate(o.pos - bodyPos, -bodyRotDeg);
    r.rot = o.rot - bodyRotDeg;
    r.scale = o.scale;
    return r;
}

// Twice the signed area of a piece (positive for counter-clockwise).
float Area2(const ShapePoints& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        // The modulo joins the last corner to the first. A unit square sums to 2, twice its area.
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// The limits are inclusive. NaN fails both comparisons, so a broken coordinate counts as out of
// range.
bool Within(Vec2 v) {
    return std::fabs(v.x) <= kMaxWorldExtent && std::fabs(v.y) <= kMaxWorldExtent;
}

// Box2D rejects tiny or degenerate polygons: keep only shapes it can hold.
bool UsablePolygon(const ShapePoints& p) {
    if (p.size() < 3 || p.size() > b2_maxPolygonVertices) return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (!Within(p[i])) return false;
    // Area2 is twice the area, so the real floor is an area of 1e-5. The absolute value lets
    // either winding pass.
    if (std::fabs(Area2(p)) < 2e-5f) return false;
    // Box2D merges corners closer than half its linear slop, which could leave too few for a
    // polygon. Every pair is compared, not just neighbours, against the squared distance.
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            if ((p[i] - p[j]).sqrMagnitude() < 0.5f * b2_linearSlop * 0.5f * b2_linearSlop)
                return false;
    return true;
}
}  // namespace

// Null when the world has no physics; callers test for that before touching Box2D.
PhysicsWorld* Collider::phys() const {
    World& w = world();
    return w.hasPhysics() ? &w.physics() : nullptr;
}

Collider::~Collider() {
    // Fixtures go before the body: destroying the body would free them too, and fixtures_ would be
    // left with dangling pointers that destroyFixtures dereferences.
    destroyFixtures();
    if (ownStatic_) {
        if (PhysicsWorld* p = phys()) p->b2()->DestroyBody(ownStatic_);
        ownStatic_ = nullptr;
    }
}

// Same teardown as the destructor for an object that lives on. Forgetting attached_ also makes
// relativePoseChanged answer true from then on.
void Collider::releaseEngineResources() {
    destroyFixtures();
    if (ownStatic_) {
        if (PhysicsWorld* p = phys()) p->b2()->DestroyBody(ownStatic_);
        ownStatic_ = nullptr;
    }
    attached_ = nullptr;
}

void Collider::destroyFixtures() {
    for (b2Fixture* f : fixtures_)
        f->GetBody()->DestroyFixture(f);
    // Noted before the list is cleared, so that mass is recomputed only when this collider really
    // had shapes on the body.
    bool had = !fixtures_.empty();
    fixtures_.clear();
    if (had && attached_ && attached_->body_) attached_->applyMass();
}

void Collider::rebuild() {
    // Comes first, while attached_ still names the old body, so that body's mass is updated before
    // the collider moves to another. It also means that each early return below leaves the
    // collider without shapes.
    destroyFixtures();
    PhysicsWorld* p = phys();
    if (!p || !owner()) return;
    GameObject& o = gameObject();
    if (!enabled_ || !o.activeInHierarchy() || o.destroyed()) {
        // The static body is only disabled, so that enabling the collider again can reuse it
        // below.
        if (ownStatic_) ownStatic_->SetEnabled(false);
        return;
    }
    RigidBody* rb = o.getInParent<RigidBody>();
    attached_ = rb;
    b2Body* body;
    Vec2 bodyPos;
    float bodyRot;
    Pose2 ow = o.worldPose();
    if (rb) {
        // The collider now belongs to a rigid body, so a static body left from an earlier build
        // without one has to go.
        if (ownStatic_) {
            p->b2()->DestroyBody(ownStatic_);
            ownStatic_ = nullptr;
        }
        if (!rb->body_) {
            rb->create();  // creating the body rebuilds this collider
            return;
        }
        body = rb->body_;
        // The pose is read from the Box2D body itself, since the fixtures are placed in that
        // body's frame.
        bodyPos = {body->GetPosition().x, body->GetPosition().y};
        bodyRot = body->GetAngle() * kRadToDeg;
    } else {
        ow.pos = HeldInWorld(ow.pos, o);
        if (!ownStatic_) {
            b2BodyDef d;
            d.type = b2_staticBody;
            d.position = {ow.pos.x, ow.pos.y};
            d.angle = ow.rot * kDegToRad;
            ownStatic_ = p->b2()->CreateBody(&d);
        } else {
            // An existing static body is moved and switched back on, as an earlier rebuild may
            // have disabled it.
            ownStatic_->SetTransform({ow.pos.x, ow.pos.y}, ow.rot * kDegToRad);
            ownStatic_->SetEnabled(true);
        }
        body = ownStatic_;
        bodyPos = ow.pos;
        bodyRot = ow.rot;
    }
    // For an own static body the two poses coincide, so position and rotation come out as zero and
    // only the scale is left to bake into the shapes. The result is kept for relativePoseChanged
    // to compare with.
    builtRel_ = RelativeTo(ow, bodyPos, bodyRot);
    // Kept between rebuilds (a growing effect rebuilds every tick): no allocation once warm.
    static thread_local std::vector<ShapeOut> shapes;
    shapes.clear();
    buildShapes(builtRel_, shapes);
    for (auto& s : shapes) {
        b2FixtureDef fd;
        b2PolygonShape poly;
        b2CircleShape circle;
        if (s.kind == ShapeOut::Circle) {
            // Written as a negation so that a NaN radius is skipped as well as a tiny, zero or
            // negative one.
            if (!(s.radius > 1e-4f)) continue;
            if (!(s.radius <= kMaxWorldExtent) || !Within(s.center)) {
                warnTooLarge();
                continue;
            }
            circle.m_p = {s.center.x, s.center.y};
            circle.m_radius = s.radius;
            fd.shape = &circle;
        } else {
            // A polygon is dropped whole, not clipped. The loop below warns only when a corner is
            // out of bounds; a degenerate piece, such as a box of zero width, disappears silently.
            if (!UsablePolygon(s.points)) {
                for (size_t i = 0; i < s.points.size(); ++i)
                    if (!Within(s.points[i])) {
                        warnTooLarge();
                        break;
                    }
                continue;
            }
            b2Vec2 pts[b2_maxPolygonVertices];
            int32 n = 0;
            for (Vec2 v : s.points)
                pts[n++] = {v.x, v.y};
            // UsablePolygon has already limited the corner count to the size of pts and ruled out
            // shapes that Set could not turn into a hull.
            poly.Set(pts, n);
            fd.shape = &poly;
        }
        // A trigger has no density and so adds no mass to the body.
        fd.density = trigger ? 0.0f : 1.0f;
        fd.friction = material.friction;
        fd.restitution = material.bounciness;
        fd.isSensor = trigger;
        // The way back from a Box2D fixture to its collider. It is a raw pointer, so the fixtures
        // must not outlive this object.
        fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
        // CreateFixture clones the shape, so poly and circle may go out of scope after this pass.
        fixtures_.push_back(body->CreateFixture(&fd));
    }
    // Done once after the loop, when the body holds all the new shapes.
    if (rb) rb->applyMass();
}

bool Collider::relativePoseChanged() const {
    // With no body to compare against, the answer is true, which makes onTransformChanged rebuild.
    if (!attached_ || !attached_->body_) return true;
    b2Body* b = attached_->body_;
    Pose2 rel = RelativeTo(gameObject().worldPose(), {b->GetPosition().x, b->GetPosition().y},
                           b->GetAngle() * kRadToDeg);
    auto near = [](float a, float c) { return std::fabs(a - c) < 1e-4f; };
    // Small float drift is ignored, or a child collider would be rebuilt as its body moves. The
    // angle difference is wrapped, so going from 180 to -180 degrees is no change.
    return !(near(rel.pos.x, builtRel_.pos.x) && near(rel.pos.y, builtRel_.pos.y) &&
             near(WrapDeg(rel.rot - builtRel_.rot), 0) && near(rel.scale.x, builtRel_.scale.x) &&
             near(rel.scale.y, builtRel_.scale.y));
}

void Collider::onActiveChanged(bool active) {
    if (active) {
        rebuild();
    } else {
        // Unlike disabling through setEnabled, deactivation destroys the static body as well; the
        // next activation creates a new one in rebuild.
        destroyFixtures();
        if (ownStatic_) {
            if (PhysicsWorld* p = phys()) p->b2()->DestroyBody(ownStatic_);
            ownStatic_ = nullptr;
        }
    }
}

void Collider::warnTooLarge() {
    // One message per collider, since rebuild can run every tick and would otherwise flood the
    // log.
    if (warnedTooLarge_) return;
    warnedTooLarge_ = true;
    LogError("collider on '" + gameObject().path() + "' reaches beyond " +
             std::to_string(static_cast<int>(kMaxWorldExtent)) +
             " units from its body; that part of it is left out");
}

void Collider::onTransformChanged() {
    if (!gameObject().activeInHierarchy() || !enabled_) return;
    // Shapes are stored in the body's frame, so moving the static body carries them along without
    // a rebuild. A change of scale arrives through onScaleChanged instead.
    if (ownStatic_) {
        Pose2 w = gameObject().worldPose();
        w.pos = HeldInWorld(w.pos, gameObject());
        ownStatic_->SetTransform({w.pos.x, w.pos.y}, w.rot * kDegToRad);
        return;
    }
    if (attached_ && attached_->owner() == owner()) return;  // the body moves it
    // The body belongs to an ancestor, or there is none yet. When the ancestor carries this object
    // along, the relative pose is unchanged and the fixtures stay; a move within the parent needs
    // new ones.
    if (relativePoseChanged()) rebuild();
}

void Collider::onScaleChanged() {
    // Box2D bodies have no scale; it is baked into the corners and radii, so these must be
    // computed afresh.
    if (gameObject().activeInHierarchy()) rebuild();
}

void Collider::onLayerChanged() {
    // No filter data was copied into the fixtures in rebuild, so there is nothing to update here;
    // Refilter makes Box2D decide again about existing contacts.
    for (b2Fixture* f : fixtures_)
        f->Refilter();
}

void Collider::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Serves both directions: when disabled, rebuild stops after removing the fixtures.
    rebuild();
}
void Collider::setTrigger(bool t) {
    if (trigger == t) return;
    trigger = t;
    // Changing the sensor flag alone would not do, because density depends on the trigger setting
    // too and the body's mass must follow.
    if (!fixtures_.empty() || enabled_) rebuild();
}
void Collider::setOffset(Vec2 o) {
    offset = o;
    // While inactive, only the value is stored; onActiveChanged builds with it later.
    if (gameObject().activeInHierarchy()) rebuild();
}
void Collider::setMaterial(PhysicsMaterial m) {
    material = m;
    // Friction and bounce do not affect the geometry, so the fixtures are updated in place.
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
}

// Takes a world point. Triggers count as well, and a collider without fixtures gives false.
bool Collider::overlapsPoint(Vec2 p) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

bool Collider::bounds(Vec2& lo, Vec2& hi) const {
    bool any = false;
    for (b2Fixture* f : fixtures_) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            // The first box sets lo and hi, later ones widen them. Without fixtures both outputs
            // stay untouched and the result is false, so callers must check it.
            if (!any) {
                lo = {box.lowerBound.x, box.lowerBound.y};
                hi = {box.upperBound.x, box.upperBound.y};
                any = true;
            } else {
                lo = {std::min(lo.x, box.lowerBound.x), std::min(lo.y, box.lowerBound.y)};
                hi = {std::max(hi.x, box.upperBound.x), std::max(hi.y, box.upperBound.y)};
            }
        }
    }
    return any;
}

void BoxCollider::setSize(Vec2 s) {
    size = s;
    if (gameObject().activeInHierarchy()) rebuild();
}

void BoxCollider::buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const {
    Vec2 h = size * 0.5f;
    Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    ShapeOut s{ShapeOut::Polygon, {}, {}, 0};
    // The box turns about its own centre first, then moves by the offset, and only then takes on
    // the object's pose and scale.
    for (Vec2 c : corners)
        s.points.push_back(toBody.apply(offset + Rotate(c, angle)));
    // Mirroring on one axis, such as scale (-1, 1), flips the corners to clockwise; reversing
    // restores the counter-clockwise order.
    if (Area2(s.points) < 0) std::reverse(s.points.begin(), s.points.end());
    out.push_back(s);
}

void CircleCollider::setRadius(float r) {
    radius = r;
    if (gameObject().activeInHierarchy()) rebuild();
}

void CircleCollider::buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const {
    // A Box2D circle cannot become an ellipse, so the larger scale wins, ignoring mirroring:
    // radius 0.5 at scale (2, -3) becomes 1.5.
    float s = std::max(std::fabs(toBody.scale.x), std::fabs(toBody.scale.y));
    out.push_back({ShapeOut::Circle, {}, toBody.apply(offset), radius * s});
}

void PolygonCollider::setPoints(std::vector<Vec2> p) {
    points = std::move(p);
    if (gameObject().activeInHierarchy()) rebuild();
}

void PolygonCollider::buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const {
    // Scratch kept between rebuilds, as in Collider::rebuild.
    static thread_local std::vector<Vec2> w;
    static thread_local std::vector<int> tris;
    w.clear();
    tris.clear();
    for (Vec2 p : points)
        w.push_back(toBody.apply(offset + p));
    CleanLoop(w);
    // Too few corners remain to enclose an area, so the collider gets no shapes.
    if (w.size() < 3) return;
    // Winding is made counter-clockwise before the outline is tested for convexity or split.
    if (SignedArea2(w) < 0) std::reverse(w.begin(), w.end());
    // The size test matters because ShapePoints silently drops corners past its capacity of 8. A
    // convex outline with nine corners is therefore split into triangles too.
    if (IsConvex(w) && w.size() <= b2_maxPolygonVertices) {
        out.push_back({ShapeOut::Polygon, w, {}, 0});
        return;
    }
    EarClip(w, tris);
    // Three consecutive entries index one triangle in w, so 12 indices give 4 pieces.
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        out.push_back({ShapeOut::Polygon,
                       {w[static_cast<size_t>(tris[i])], w[static_cast<size_t>(tris[i + 1])],
                        w[static_cast<size_t>(tris[i + 2])]},
                       {},
                       0});
}

// Points are joined in order and the last is not linked to the first; a closed outline has to
// repeat its first point.
void EdgeCollider::buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const {
    // Each segment becomes a thin box, which Box2D collides robustly from both sides.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = toBody.apply(offset + points[i]);
        Vec2 b = toBody.apply(offset + points[i + 1]);
        Vec2 d = b - a;
        // Segments under 1e-4 long have no dependable direction for the normal.
        if (d.sqrMagnitude() < 1e-8f) continue;
        // Thickness is applied after the transform, so scale does not affect it. From (0, 0) to
        // (2, 0) with thickness 0.1, n is (0, 0.05) and the box spans y from -0.05 to 0.05. With
        // thickness 0 the box has no area and rebuild drops it.
        Vec2 n = Vec2{-d.y, d.x}.normalized() * (thickness * 0.5f);
        out.push_back({ShapeOut::Polygon, {a - n, b - n, b + n, a + n}, {}, 0});
    }
}

namespace {
// The fields every collider has, after its own.
template <class T>
void DescribeCollider(TypeBuilder<T>& t) {
    // Fields read here are written directly and take effect at the next rebuild; only "enabled"
    // goes through its setter. Friction and bounciness sit inside material, hence their own
    // readers.
    t.field("offset", &Collider::offset, "from the object, in its frame")
        .field("trigger", &Collider::trigger, "overlaps only, no contact response")
        .custom(
            "friction",
            [](T& c, FieldSource& s) { FieldCodec<float>::read(c.material.friction, s); }, "float")
        .custom(
            "bounciness",
            [](T& c, FieldSource& s) { FieldCodec<float>::read(c.material.bounciness, s); },
            "float", "0: none, 1: keeps all speed")
        .custom(
            "enabled", [](T& c, FieldSource& s) { c.setEnabled(s.asBool()); }, "bool");
}

// A point or size in a collider's frame, within the world's bounds.
void ReadPlace(Vec2& v, FieldSource& s) {
    // The lines below index two entries, so fail has to leave the function here.
    if (!s.isArray() || s.size() != 2) s.fail("expected [x, y]");
    ReadFloatIn(v.x, s.at(0), -kMaxWorldExtent, kMaxWorldExtent);
    ReadFloatIn(v.y, s.at(1), -kMaxWorldExtent, kMaxWorldExtent);
}

void ReadPoints(std::vector<Vec2>& points, FieldSource& s, size_t least, const char* what) {
    if (!s.isArray()) s.fail("expected a list of [x, y]");
    // Checked before resize, so the list's length is bounded before memory is taken for it.
    if (s.size() > 4096) s.fail("more than 4096 points");
    points.resize(s.size());
    for (size_t i = 0; i < points.size(); ++i)
        ReadPlace(points[i], s.at(i));
    if (points.size() < least) s.fail(what);
}
}  // namespace

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.custom(
         "size",
         [](BoxCollider& c, FieldSource& s) {
             ReadPlace(c.size, s);
             // Zero is accepted, though such a box yields no fixture.
             if (c.size.x < 0 || c.size.y < 0) s.fail("a size is not negative");
         },
         "vec2", "world units before scale")
        .fieldIn("angle", &BoxCollider::angle, -1e6f, 1e6f, "degrees, relative to the object");
    DescribeCollider(t);
}

void CircleCollider::Describe(TypeBuilder<CircleCollider>& t) {
    t.fieldIn("radius", &CircleCollider::radius, 0, kMaxWorldExtent, "world units before scale");
    DescribeCollider(t);
}

void PolygonCollider::Describe(TypeBuilder<PolygonCollider>& t) {
    t.custom(
         "points",
         [](PolygonCollider& c, FieldSource& s) {
             ReadPoints(c.points, s, 3, "a polygon needs three points or more");
         },
         "list", "outline, convex or concave")
        .required();
    DescribeCollider(t);
}

void EdgeCollider::Describe(TypeBuilder<EdgeCollider>& t) {
    t.custom(
         "points",
         [](EdgeCollider& c, FieldSource& s) {
             ReadPoints(c.points, s, 2, "an edge needs two points or more");
         },
         "list", "the chain's points")
        .required()
        .fieldIn("thickness", &EdgeCollider::thickness, 0, kMaxWorldExtent, "world units");
    DescribeCollider(t);
}

}  // namespace sf
