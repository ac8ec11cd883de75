/*
 * Bridges game objects to Box2D: bodies, collider fixtures, joints and force fields are built from
 * authored values when an object turns active and are torn down again when it goes away. A body
 * gathers the colliders below it, each collider builds its shapes in that body's frame, and the
 * body then rescales the mass Box2D derived from them. A collider with no body above it gets a
 * static one of its own. Joints need both bodies to exist first, so one that comes too early waits
 * in a queue and is tried again later. Angles are degrees on this side and radians in Box2D.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"

namespace sf {

namespace {
b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enum; such a body becomes dynamic.
    return b2_dynamicBody;
}

// Pose of `o` in the frame of a body at `bodyPos`, `bodyRotDeg` (bodies have no scale).
Pose2 RelativeTo(const Pose2& o, Vec2 bodyPos, float bodyRotDeg) {
    // Undoes the body's translation, then its rotation. With a body at (1, 0) turned 90 degrees,
    // an object at (1, 2) also turned 90 has offset (0, 2), which becomes position (2, 0) and
    // rotation 0. Scale passes through untouched, so shape building has to apply it.
    Pose2 r;
    r.pos = Rotate(o.pos - bodyPos, -bodyRotDeg);
    r.rot = o.rot - bodyRotDeg;
    r.scale = o.scale;
    return r;
}

// Signed shoelace area: positive for a counter-clockwise outline, negative for a clockwise one.
// Callers use the sign to fix the winding, so it must not be made absolute here. The unit square
// sums to 2 and gives 1.
float PolygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

// Walks the corners and demands that all turns bend the same way, whichever way that is. A fully
// collinear outline also passes, and is dropped later by UsablePolygon for having no area.
bool IsConvex(const std::vector<Vec2>& p) {
    if (p.size() < 3) return false;
    float sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c =
            Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]);
        // A nearly straight corner has no reliable sign, so it neither sets the direction nor
        // breaks it.
        if (std::fabs(c) < 1e-9f) continue;
        if (sign == 0) sign = c;
        if (sign * c < 0) return false;
    }
    return true;
}

// Ear clipping; the outline is made counter-clockwise first.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> p) {
    // Works on indices into a private copy of the outline, cutting one corner per pass until three
    // remain. A cleanly cut outline of n points gives n - 2 triangles, so 5 points give 3.
    std::vector<std::vector<Vec2>> out;
    if (PolygonArea(p) < 0) std::reverse(p.begin(), p.end());
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        idx[i] = static_cast<int>(i);
    // Edges count as inside, so a vertex lying exactly on a candidate's border also stops it from
    // being cut. It relies on a, b, c being counter-clockwise.
    auto inside = [](Vec2 a, Vec2 b, Vec2 c, Vec2 q) {
        return Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0;
    };
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping below
            // zero at i = 0.
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                ic = idx[(i + 1) % idx.size()];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            // In a counter-clockwise outline only a left turn can be an ear; reflex and straight
            // corners are passed over.
            if (Cross(b - a, c - b) <= 0) continue;
            bool ear = true;
            for (int j : idx)
                if (j != ia && j != ib && j != ic && inside(a, b, c, p[j])) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        // No ear was found, as can happen with a self-crossing outline. The triangles cut so far
        // are kept and the rest of the outline stays uncovered.
        if (!cut) break;
    }
    if (idx.size() == 3) out.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return out;
}

// Box2D rejects tiny or degenerate polygons: keep only shapes it can hold.
bool UsablePolygon(const std::vector<Vec2>& p) {
    if (p.size() < 3 || p.size() > b2_maxPolygonVertices) return false;
    if (std::fabs(PolygonArea(p)) < 1e-5f) return false;
    // Box2D welds points closer than half its linear slop, which could leave fewer than three
    // corners. Any such pair rejects the whole shape, not just the point; with the default slop of
    // 0.005 the limit is 0.0025.
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            if ((p[i] - p[j]).sqrMagnitude() < 0.5f * b2_linearSlop * 0.5f * b2_linearSlop)
                return false;
    return true;
}
}  // namespace

// ---------------------------------------------------------------- RigidBody

PhysicsWorld* RigidBody::phys() const {
    // Null means the world has no physics; callers then skip their Box2D work.
    World& w = world();
    return w.hasPhysics() ? &w.physics() : nullptr;
}

RigidBody::~RigidBody() {
    destroyBody();
}

void RigidBody::create() {
    PhysicsWorld* p = phys();
    if (!p || body_ || !owner() || !gameObject().activeInHierarchy()) return;
    Pose2 w = gameObject().worldPose();
    b2BodyDef d;
    // The live values start from the authored ones, which are what persists while there is no
    // body.
    constraints_ = authoredConstraints;
    mass_ = authoredMass;
    // A fully frozen body is made kinematic, so gravity, forces and contacts can't move it.
    d.type = constraints_ == Constraints::FreezeAll ? b2_kinematicBody : ToB2(bodyType);
    d.position = {w.pos.x, w.pos.y};
    d.angle = w.rot * kDegToRad;
    d.linearDamping = authoredLinearDrag;
    d.angularDamping = authoredAngularDrag;
    d.gravityScale = authoredGravityScale;
    d.fixedRotation = constraints_ == Constraints::FreezeRotation;
    d.bullet = bullet;
    d.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = p->b2()->CreateBody(&d);
    // Starts the saved poses and velocities afresh, so nothing from an earlier body carries over
    // into this one.
    prevPos = lastFinitePos_ = w.pos;
    prevRot = lastFiniteRot_ = w.rot;
    lastFiniteVel_ = {};
    lastFiniteAngVel_ = 0;
    p->registerBody(this);
    // Colliders of this object and of descendants without a body of their own join it.
    std::vector<Collider*> cols;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        // A descendant with its own RigidBody ends the walk there: its colliders, and those below
        // it, belong to that body.
        if (g != owner() && g->get<RigidBody>()) return;
        g->getAll(cols);
        for (GameObject* c : g->children())
            walk(c);
    };
    walk(owner());
    // Must come after body_ is set. Each rebuild looks up this RigidBody and would call create
    // again if it still had no body.
    for (Collider* c : cols)
        if (c->gameObject().activeInHierarchy()) c->rebuild();
    // Still needed after the rebuilds, since a body without colliders has had no mass applied yet.
    applyMass();
}

// Colliders are detached before the Box2D body goes, because destroying it frees their fixtures
// too and their pointers would dangle. If the world no longer has physics, the pointer is just
// forgotten.
void RigidBody::destroyBody() {
    if (!body_) return;
    PhysicsWorld* p = phys();
    if (p) {
        p->unregisterBody(this);
        // Colliders attached here lose their fixtures with the body.
        if (owner()) {
            std::function<void(GameObject*)> walk = [&](GameObject* g) {
                std::vector<Collider*> cols;
                g->getAll(cols);
                for (Collider* c : cols)
                    if (c->attached_ == this) {
                        c->fixtures_.clear();
                        c->attached_ = nullptr;
                    }
                for (GameObject* ch : g->children())
                    walk(ch);
            };
            walk(owner());
        }
        p->b2()->DestroyBody(body_);
    }
    body_ = nullptr;
}

// Makes the body weigh mass_ whatever the size of its colliders, while their layout still decides
// the centre of mass and the inertia. Box2D recomputes mass from density whenever fixtures, type
// or fixed rotation change, so this has to run after each of those.
void RigidBody::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    // Without solid fixtures there is no mass to scale, so the body gets its full mass at its
    // origin and a nominal inertia that still lets it turn.
    if (md.mass <= 0) {
        md.mass = mass_;
        md.center = {0, 0};
        md.I = mass_ * 0.1f;
    } else {
        // Box2D gives inertia about the body origin, but only the part about the centre of mass
        // scales with f. For mass 4, centre (1, 0), inertia 10 and a wanted mass of 2: f is 0.5,
        // ic is 10 - 4 = 6, and the new inertia is 6 * 0.5 + 2 = 5.
        float f = mass_ / md.mass;
        float ic = md.I - md.mass * b2Dot(md.center, md.center);
        md.mass = mass_;
        md.I = ic * f + md.mass * b2Dot(md.center, md.center);
    }
    body_->SetMassData(&md);
}

void RigidBody::onActiveChanged(bool active) {
    if (active) {
        if (!body_) {
            create();
        } else {
            // The object may have moved while the body was disabled, so the body jumps to the
            // present pose and the previous pose is set equal to it.
            Pose2 w = gameObject().worldPose();
            body_->SetTransform({w.pos.x, w.pos.y}, w.rot * kDegToRad);
            body_->SetEnabled(true);
            body_->SetAwake(true);
            prevPos = w.pos;
            prevRot = w.rot;
        }
    } else if (body_) {
        // The body is kept, only disabled, and a pending move is dropped so that it can't take
        // effect after reactivation.
        body_->SetEnabled(false);
        hasMove_ = hasMoveRot_ = false;
    }
}

// A transform change is a teleport: the body is placed directly, its velocity is kept, and a move
// requested earlier is cancelled because its target is out of date.
void RigidBody::onTransformChanged() {
    if (!body_) return;
    Pose2 w = gameObject().worldPose();
    body_->SetTransform({w.pos.x, w.pos.y}, w.rot * kDegToRad);
    body_->SetAwake(true);
    prevPos = w.pos;
    prevRot = w.rot;
    hasMove_ = hasMoveRot_ = false;
}

Vec2 RigidBody::position() const {
    if (!body_) return gameObject().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}
void RigidBody::setPosition(Vec2 p) {
    // Physics is flat, so the object's own z is read back and kept.
    Vec3 cur = gameObject().position();
    gameObject().setPosition({p.x, p.y, cur.z});
}
float RigidBody::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : gameObject().rotation();
}
void RigidBody::setRotation(float deg) {
    gameObject().setRotation(deg);
}
Vec2 RigidBody::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}
void RigidBody::setVelocity(Vec2 v) {
    // Static bodies and fully frozen ones ignore the request. A frozen body is kinematic in Box2D
    // and would otherwise drift at the given velocity.
    if (!body_ || constraints_ == Constraints::FreezeAll || body_->GetType() == b2_staticBody)
        return;
    body_->SetLinearVelocity({v.x, v.y});
    if (!v.isZero()) body_->SetAwake(true);
}
float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0;
}
void RigidBody::setAngularVelocity(float d) {
    // Takes degrees per second. Any constraint blocks it, since both FreezeRotation and FreezeAll
    // forbid turning.
    if (!body_ || constraints_ != Constraints::None || body_->GetType() == b2_staticBody) return;
    body_->SetAngularVelocity(d * kDegToRad);
    if (d != 0) body_->SetAwake(true);
}
float RigidBody::mass() const {
    return mass_;
}
void RigidBody::setMass(float m) {
    // Keeps the mass at 0.0001 or more. Written this way round, the comparison also turns NaN into
    // the minimum.
    mass_ = authoredMass = m > 1e-4f ? m : 1e-4f;
    applyMass();
}
float RigidBody::linearDrag() const {
    return body_ ? body_->GetLinearDamping() : authoredLinearDrag;
}
void RigidBody::setLinearDrag(float d) {
    // Written to both places, as with the other damping and gravity setters: the authored value
    // feeds the next create, the body takes it at once.
    authoredLinearDrag = d;
    if (body_) body_->SetLinearDamping(d);
}
float RigidBody::angularDrag() const {
    return body_ ? body_->GetAngularDamping() : authoredAngularDrag;
}
void RigidBody::setAngularDrag(float d) {
    authoredAngularDrag = d;
    if (body_) body_->SetAngularDamping(d);
}
float RigidBody::gravityScale() const {
    return body_ ? body_->GetGravityScale() : authoredGravityScale;
}
void RigidBody::setGravityScale(float g) {
    authoredGravityScale = g;
    if (body_) body_->SetGravityScale(g);
}
void RigidBody::setType(BodyType t) {
    bodyType = t;
    if (!body_) return;
    // While everything is frozen only bodyType is recorded; setConstraints applies it when the
    // freeze is lifted.
    if (constraints_ != Constraints::FreezeAll) body_->SetType(ToB2(t));
    applyMass();
}

void RigidBody::addForce(Vec2 f) {
    // A NaN or infinite force is dropped, because it would spoil the body's velocity and then its
    // position. The final true wakes a sleeping body.
    if (body_ && f.finite()) body_->ApplyForceToCenter({f.x, f.y}, true);
}
void RigidBody::addImpulse(Vec2 j) {
    if (body_ && j.finite()) body_->ApplyLinearImpulseToCenter({j.x, j.y}, true);
}
void RigidBody::addForceAtPosition(Vec2 f, Vec2 p) {
    if (body_ && f.finite()) body_->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}
void RigidBody::addImpulseAtPosition(Vec2 j, Vec2 p) {
    if (body_ && j.finite()) body_->ApplyLinearImpulse({j.x, j.y}, {p.x, p.y}, true);
}
void RigidBody::addRelativeForce(Vec2 f) {
    if (!body_ || !f.finite()) return;
    // Turns the force from the body's own axes into world axes; it still acts at the centre of
    // mass and adds no spin.
    b2Vec2 w = body_->GetWorldVector({f.x, f.y});
    body_->ApplyForceToCenter(w, true);
}
void RigidBody::addTorque(float t) {
    if (body_ && std::isfinite(t)) body_->ApplyTorque(t, true);
}
void RigidBody::addTorqueImpulse(float t) {
    if (body_ && std::isfinite(t)) body_->ApplyAngularImpulse(t, true);
}
// Only records the target, so the body doesn't move yet. A later call replaces it, and a transform
// change or deactivation discards it.
void RigidBody::movePosition(Vec2 p) {
    if (!p.finite()) return;
    hasMove_ = true;
    moveTarget_ = p;
}
void RigidBody::moveRotation(float deg) {
    if (!std::isfinite(deg)) return;
    hasMoveRot_ = true;
    moveRotTarget_ = deg;
}

void RigidBody::setConstraints(Constraints c) {
    authoredConstraints = c;
    Constraints old = constraints_;
    constraints_ = c;
    if (!body_) return;
    if (c == Constraints::FreezeAll) {
        // A kinematic body keeps moving at its last velocity, so both velocities have to be zeroed
        // for the freeze to hold.
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
        if (body_->GetType() == b2_dynamicBody) body_->SetType(b2_kinematicBody);
    } else {
        // Leaving FreezeAll brings back the type from bodyType, including one chosen during the
        // freeze.
        if (old == Constraints::FreezeAll) body_->SetType(ToB2(bodyType));
        body_->SetFixedRotation(c == Constraints::FreezeRotation);
        body_->SetAwake(true);
    }
    // Changing the type or fixed rotation made Box2D recompute the mass from density, so the
    // wanted mass is put back.
    applyMass();
}

bool RigidBody::simulated() const {
    return body_ && body_->IsEnabled();
}

Vec2 RigidBody::worldCenterOfMass() const {
    if (!body_) return position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}
Vec2 RigidBody::pointVelocity(Vec2 p) const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocityFromWorldPoint({p.x, p.y});
    return {v.x, v.y};
}

// ---------------------------------------------------------------- Collider

PhysicsWorld* Collider::phys() const {
    World& w = world();
    return w.hasPhysics() ? &w.physics() : nullptr;
}

Collider::~Collider() {
    // Fixtures go first: they may sit on the collider's own static body and can't be reached once
    // that is destroyed.
    destroyFixtures();
    if (ownStatic_) {
        if (PhysicsWorld* p = phys()) p->b2()->DestroyBody(ownStatic_);
        ownStatic_ = nullptr;
    }
}

void Collider::releaseEngineResources() {
    destroyFixtures();
    if (ownStatic_) {
        if (PhysicsWorld* p = phys()) p->b2()->DestroyBody(ownStatic_);
        ownStatic_ = nullptr;
    }
    // Cleared last, since destroyFixtures uses it to correct the mass of the body that lost the
    // fixtures.
    attached_ = nullptr;
}

void Collider::destroyFixtures() {
    // Each fixture is asked for its body, so this works both on a shared RigidBody and on the
    // collider's own static body.
    for (b2Fixture* f : fixtures_)
        f->GetBody()->DestroyFixture(f);
    bool had = !fixtures_.empty();
    fixtures_.clear();
    // Removing a fixture makes Box2D recompute the body's mass, so the wanted mass is applied
    // again.
    if (had && attached_ && attached_->body_) attached_->applyMass();
}

// Throws away the old fixtures and builds new ones from the present settings and pose. It can be
// called at any time: with no physics, or a disabled or inactive collider, it ends with no
// fixtures.
void Collider::rebuild() {
    destroyFixtures();
    PhysicsWorld* p = phys();
    if (!p || !owner()) return;
    GameObject& o = gameObject();
    if (!enabled_ || !o.activeInHierarchy() || o.destroyed()) {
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
        // A RigidBody now sits above this collider, so its own static body is no longer needed;
        // its fixtures are already gone.
        if (ownStatic_) {
            p->b2()->DestroyBody(ownStatic_);
            ownStatic_ = nullptr;
        }
        if (!rb->body_) {
            rb->create();  // creating the body rebuilds this collider
            return;
        }
        body = rb->body_;
        bodyPos = {body->GetPosition().x, body->GetPosition().y};
        bodyRot = body->GetAngle() * kRadToDeg;
    } else {
        if (!ownStatic_) {
            b2BodyDef d;
            d.type = b2_staticBody;
            d.position = {ow.pos.x, ow.pos.y};
            d.angle = ow.rot * kDegToRad;
            ownStatic_ = p->b2()->CreateBody(&d);
        } else {
            ownStatic_->SetTransform({ow.pos.x, ow.pos.y}, ow.rot * kDegToRad);
            ownStatic_->SetEnabled(true);
        }
        body = ownStatic_;
        bodyPos = ow.pos;
        bodyRot = ow.rot;
    }
    // Kept so that relativePoseChanged can later tell whether the fixtures still fit. For an own
    // static body the position and rotation come out as zero and only the scale matters.
    builtRel_ = RelativeTo(ow, bodyPos, bodyRot);
    std::vector<ShapeOut> shapes;
    buildShapes(builtRel_, shapes);
    for (auto& s : shapes) {
        b2FixtureDef fd;
        b2PolygonShape poly;
        b2CircleShape circle;
        if (s.kind == ShapeOut::Circle) {
            // Negated so that a NaN radius is skipped along with tiny, zero and negative ones.
            if (!(s.radius > 1e-4f)) continue;
            circle.m_p = {s.center.x, s.center.y};
            circle.m_radius = s.radius;
            fd.shape = &circle;
        } else {
            if (!UsablePolygon(s.points)) continue;
            std::vector<b2Vec2> pts;
            for (Vec2 v : s.points)
                pts.push_back({v.x, v.y});
            poly.Set(pts.data(), static_cast<int32>(pts.size()));
            fd.shape = &poly;
        }
        // Equal density makes solid shapes share the mass by area before applyMass scales it;
        // triggers weigh nothing and don't shift the centre of mass.
        fd.density = trigger ? 0.0f : 1.0f;
        fd.friction = material.friction;
        fd.restitution = material.bounciness;
        fd.isSensor = trigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
        // Box2D copies the shape here, so the local circle and polygon may go out of scope.
        fixtures_.push_back(body->CreateFixture(&fd));
    }
    if (rb) rb->applyMass();
}

// Compares the collider's pose in its body's frame with the one its fixtures were built for. It
// answers true when there is no attached body to compare with.
bool Collider::relativePoseChanged() const {
    if (!attached_ || !attached_->body_) return true;
    b2Body* b = attached_->body_;
    Pose2 rel = RelativeTo(gameObject().worldPose(), {b->GetPosition().x, b->GetPosition().y},
                           b->GetAngle() * kRadToDeg);
    auto near = [](float a, float c) { return std::fabs(a - c) < 1e-4f; };
    // The rotation difference is wrapped, so 360 against 0 degrees counts as unchanged.
    return !(near(rel.pos.x, builtRel_.pos.x) && near(rel.pos.y, builtRel_.pos.y) &&
             near(WrapDeg(rel.rot - builtRel_.rot), 0) && near(rel.scale.x, builtRel_.scale.x) &&
             near(rel.scale.y, builtRel_.scale.y));
}

void Collider::onActiveChanged(bool active) {
    if (active) {
        rebuild();
    } else {
        // Unlike a disabled collider, which keeps its static body switched off, an inactive one
        // gives it up entirely.
        destroyFixtures();
        if (ownStatic_) {
            if (PhysicsWorld* p = phys()) p->b2()->DestroyBody(ownStatic_);
            ownStatic_ = nullptr;
        }
    }
}

void Collider::onTransformChanged() {
    if (!gameObject().activeInHierarchy() || !enabled_) return;
    // The fixtures were built at this body's origin, so moving the body is enough. Scale is baked
    // into the shapes and is handled by onScaleChanged.
    if (ownStatic_) {
        Pose2 w = gameObject().worldPose();
        ownStatic_->SetTransform({w.pos.x, w.pos.y}, w.rot * kDegToRad);
        return;
    }
    if (attached_ && attached_->owner() == owner()) return;  // the body moves it
    // A collider on a child object is rebuilt only if it moved relative to the body; being carried
    // along by the body costs no rebuild.
    if (relativePoseChanged()) rebuild();
}

void Collider::onScaleChanged() {
    if (gameObject().activeInHierarchy()) rebuild();
}

void Collider::onLayerChanged() {
    // Makes Box2D filter the existing contact pairs again; without it they would keep the earlier
    // decision.
    for (b2Fixture* f : fixtures_)
        f->Refilter();
}

void Collider::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    rebuild();
}
void Collider::setTrigger(bool t) {
    if (trigger == t) return;
    trigger = t;
    // The sensor flag and the density both depend on trigger, so the fixtures are made anew and
    // the body's mass follows.
    if (!fixtures_.empty() || enabled_) rebuild();
}
void Collider::setOffset(Vec2 o) {
    offset = o;
    if (gameObject().activeInHierarchy()) rebuild();
}
void Collider::setMaterial(PhysicsMaterial m) {
    material = m;
    // Changed in place without a rebuild. Contacts that already exist keep their old friction and
    // bounce in Box2D until they are made again.
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
}

bool Collider::overlapsPoint(Vec2 p) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

// Merges the world boxes of the fixtures. Returns false without touching lo and hi when there are
// none. Polygon boxes include Box2D's thin skin, so they are slightly larger than the shape.
bool Collider::bounds(Vec2& lo, Vec2& hi) const {
    bool any = false;
    for (b2Fixture* f : fixtures_) {
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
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
    // Corners are turned by the box's own angle about its centre, then shifted by the offset, and
    // only then placed in the body's frame.
    Vec2 h = size * 0.5f;
    Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    ShapeOut s{ShapeOut::Polygon, {}, {}, 0};
    for (Vec2 c : corners)
        s.points.push_back(toBody.apply(offset + Rotate(c, angle)));
    // A mirroring scale such as (-1, 1) flips the winding; reversing makes it counter-clockwise
    // again.
    if (PolygonArea(s.points) < 0) std::reverse(s.points.begin(), s.points.end());
    out.push_back(std::move(s));
}

void CircleCollider::setRadius(float r) {
    radius = r;
    if (gameObject().activeInHierarchy()) rebuild();
}

void CircleCollider::buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const {
    // A circle can't become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3) gives
    // 1.5.
    float s = std::max(std::fabs(toBody.scale.x), std::fabs(toBody.scale.y));
    out.push_back({ShapeOut::Circle, {}, toBody.apply(offset), radius * s});
}

void PolygonCollider::setPoints(std::vector<Vec2> p) {
    points = std::move(p);
    if (gameObject().activeInHierarchy()) rebuild();
}

void PolygonCollider::buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const {
    std::vector<Vec2> w;
    for (Vec2 p : points)
        w.push_back(toBody.apply(offset + p));
    if (w.size() < 3) return;
    // The winding is settled after the pose is applied, because a negative scale can flip it.
    if (PolygonArea(w) < 0) std::reverse(w.begin(), w.end());
    // A convex outline within Box2D's vertex limit stays one shape; a concave or longer one is
    // split into triangles. Pieces too small for Box2D are dropped later in rebuild.
    if (IsConvex(w) && w.size() <= b2_maxPolygonVertices) {
        out.push_back({ShapeOut::Polygon, w, {}, 0});
        return;
    }
    for (auto& tri : Triangulate(w))
        out.push_back({ShapeOut::Polygon, tri, {}, 0});
}

void EdgeCollider::buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const {
    // Each segment becomes a thin box, which Box2D collides robustly from both sides.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = toBody.apply(offset + points[i]);
        Vec2 b = toBody.apply(offset + points[i + 1]);
        Vec2 d = b - a;
        // A segment shorter than 0.0001 has no dependable direction for its normal.
        if (d.sqrMagnitude() < 1e-8f) continue;
        // Half the thickness goes to each side. From (0, 0) to (4, 0) with thickness 0.2, n is (0,
        // 0.1) and the box spans y from -0.1 to 0.1. The thickness is added after the pose, so
        // scale doesn't change it.
        Vec2 n = Vec2{-d.y, d.x}.normalized() * (thickness * 0.5f);
        out.push_back({ShapeOut::Polygon, {a - n, b - n, b + n, a + n}, {}, 0});
    }
}

// ---------------------------------------------------------------- Joints

PhysicsWorld* Joint::phys() const {
    World& w = world();
    return w.hasPhysics() ? &w.physics() : nullptr;
}

Joint::~Joint() {
    destroyJoint();
}

void Joint::destroyJoint() {
    if (joint_) {
        if (PhysicsWorld* p = phys()) p->b2()->DestroyJoint(joint_);
        joint_ = nullptr;
    }
}

// False means only "try again later", because one of the bodies doesn't exist yet. True covers
// both a finished joint and one that has nothing to build, so it doesn't prove that joint_ is set.
bool Joint::tryCreate() {
    if (joint_) return true;
    PhysicsWorld* p = phys();
    if (!p || !owner() || !enabled_ || !gameObject().activeInHierarchy() ||
        gameObject().destroyed())
        return true;  // nothing to do
    RigidBody* own = gameObject().get<RigidBody>();
    if (!own) return true;
    if (!own->b2()) return false;
    // With no connected body the joint ties this one to the world's ground body.
    b2Body* other = p->groundBody();
    RigidBody* cb = connectedBody.get();
    if (connectedBody && !cb) return true;  // connected body is gone
    if (cb) {
        if (!cb->b2()) return false;
        other = cb->b2();
    }
    // Box2D can't join a body to itself.
    if (other == own->b2()) return true;
    // The anchor is derived only on the first build. A later rebuild, perhaps with the bodies
    // already apart, keeps the first one instead of taking the displaced pose as the rest pose.
    if (autoConnectedAnchor && !referenceKnown()) {
        Vec3 s = gameObject().lossyScale();
        b2Vec2 wa = own->b2()->GetWorldPoint({anchor.x * s.x, anchor.y * s.y});
        b2Vec2 la = other->GetLocalPoint(wa);
        Vec3 cs = cb ? cb->gameObject().lossyScale() : Vec3{1, 1, 1};
        // Stored unscaled because ScaledAnchors multiplies the scale back in: a local x of 3 at
        // scale 1.5 is stored as 2 and read as 3 again. A zero scale gives 0 instead of dividing
        // by it.
        connectedAnchor = {cs.x != 0 ? la.x / cs.x : 0, cs.y != 0 ? la.y / cs.y : 0};
    }
    // Own minus connected, fixed at the first build, so rebuilding a bent joint doesn't reset its
    // zero angle.
    if (!referenceKnown()) setReference(own->b2()->GetAngle() - other->GetAngle());
    joint_ = createJoint(own->b2(), other);
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return true;
}

void Joint::rebuild() {
    destroyJoint();
    if (PhysicsWorld* p = phys()) {
        // One of the bodies is still missing, so the joint waits for createQueuedJoints.
        if (!tryCreate()) p->queueJoint(this);
    }
}

void Joint::onActiveChanged(bool active) {
    if (active) {
        rebuild();
    } else {
        destroyJoint();
    }
}

void Joint::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    rebuild();
}
void Joint::setConnectedBody(RigidBody* rb) {
    connectedBody = rb;
    rebuild();
}
void Joint::setAnchor(Vec2 a) {
    anchor = a;
    // Without a live joint nothing is rebuilt; one waiting in the queue reads the new anchor when
    // it is created.
    if (joint_) rebuild();
}
void Joint::setConnectedAnchor(Vec2 a) {
    connectedAnchor = a;
    // Otherwise a first build would overwrite the anchor given here.
    autoConnectedAnchor = false;
    if (joint_) rebuild();
}

namespace {
struct Anchors {
    b2Vec2 own, other;
};
Anchors ScaledAnchors(const Joint& j) {
    // Box2D bodies have no scale, so the authored anchors are scaled here. The ground body counts
    // as scale 1.
    Vec3 s = j.gameObject().lossyScale();
    const RigidBody* cb = j.connectedBody.get();
    Vec3 cs = cb ? cb->gameObject().lossyScale() : Vec3{1, 1, 1};
    return {{j.anchor.x * s.x, j.anchor.y * s.y},
            {j.connectedAnchor.x * cs.x, j.connectedAnchor.y * cs.y}};
}
}  // namespace

b2Joint* HingeJoint::createJoint(b2Body* own, b2Body* other) {
    Anchors a = ScaledAnchors(*this);
    b2RevoluteJointDef d;
    d.bodyA = other;
    d.bodyB = own;
    d.localAnchorA = a.other;
    d.localAnchorB = a.own;
    // Box2D measures B - A - reference with B our own body: the reference is own minus
    // connected at the first build, so the authored pose reads as angle 0.
    d.referenceAngle = referenceAngle_;
    d.enableLimit = useLimits;
    // Box2D needs lower <= upper, so limits authored as 30 and -45 are passed on as -45 and 30.
    // The fields keep the order they were given in.
    float lo = std::min(lowerAngle, upperAngle), hi = std::max(lowerAngle, upperAngle);
    d.lowerAngle = lo * kDegToRad;
    d.upperAngle = hi * kDegToRad;
    d.enableMotor = useMotor;
    d.motorSpeed = motorSpeed * kDegToRad;
    d.maxMotorTorque = maxMotorTorque;
    d.collideConnected = enableCollision;
    return phys()->b2()->CreateJoint(&d);
}

void HingeJoint::setLimits(float lowerDeg, float upperDeg) {
    lowerAngle = lowerDeg;
    upperAngle = upperDeg;
    // Changes the live joint without a rebuild; with no joint the cast gives null and the stored
    // limits wait for the next build.
    if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) {
        float lo = std::min(lowerDeg, upperDeg), hi = std::max(lowerDeg, upperDeg);
        r->SetLimits(lo * kDegToRad, hi * kDegToRad);
    }
}
void HingeJoint::setUseLimits(bool on) {
    useLimits = on;
    if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) r->EnableLimit(on);
}
float HingeJoint::jointAngle() const {
    if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) return r->GetJointAngle() * kRadToDeg;
    return 0;
}
float HingeJoint::jointSpeed() const {
    if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) return r->GetJointSpeed() * kRadToDeg;
    return 0;
}

b2Joint* DistanceJoint::createJoint(b2Body* own, b2Body* other) {
    Anchors a = ScaledAnchors(*this);
    b2DistanceJointDef d;
    d.bodyA = own;
    d.bodyB = other;
    d.localAnchorA = a.own;
    d.localAnchorB = a.other;
    // Measures the gap between the anchors once and then keeps it, so a later rebuild doesn't take
    // a stretched distance as the new length.
    if (autoDistance) {
        b2Vec2 wa = own->GetWorldPoint(a.own), wb = other->GetWorldPoint(a.other);
        distance = (wa - wb).Length();
        autoDistance = false;
    }
    float dist = std::max(distance, b2_linearSlop);
    d.length = dist;
    // With maxDistanceOnly the joint acts like a rope: the anchors may come closer but not go
    // beyond dist. Otherwise minimum and maximum are equal and the length is fixed.
    d.minLength = maxDistanceOnly ? b2_linearSlop : dist;
    d.maxLength = dist;
    if (frequency > 0) b2LinearStiffness(d.stiffness, d.damping, frequency, 0.7f, own, other);
    d.collideConnected = enableCollision;
    return phys()->b2()->CreateJoint(&d);
}

void DistanceJoint::setDistance(float dist) {
    distance = dist;
    if (auto* j = static_cast<b2DistanceJoint*>(joint_)) {
        float v = std::max(dist, b2_linearSlop);
        j->SetLength(v);
        j->SetMaxLength(v);
        j->SetMinLength(maxDistanceOnly ? b2_linearSlop : v);
    }
}

b2Joint* FixedJoint::createJoint(b2Body* own, b2Body* other) {
    Anchors a = ScaledAnchors(*this);
    b2WeldJointDef d;
    d.bodyA = other;
    d.bodyB = own;
    d.localAnchorA = a.other;
    d.localAnchorB = a.own;
    d.referenceAngle = referenceAngle_;
    // A positive frequency makes the weld's angle springy. At zero the stiffness stays 0, which
    // Box2D takes as rigid.
    if (frequency > 0) b2AngularStiffness(d.stiffness, d.damping, frequency, 0.7f, other, own);
    d.collideConnected = enableCollision;
    return phys()->b2()->CreateJoint(&d);
}

// ---------------------------------------------------------------- Fields

ForceField::~ForceField() {
    // A field can be destroyed while still registered, and the world would then be left with a
    // dangling pointer.
    if (owner() && world().hasPhysics()) world().physics().unregisterField(this);
}
void ForceField::onActiveChanged(bool active) {
    if (!world().hasPhysics()) return;
    if (active)
        world().physics().registerField(this);
    else
        world().physics().unregisterField(this);
}

Vec2 RadialField::forceOn(Vec2 bodyPos) const {
    // Only the direction depends on where the body is; the strength is the same at any distance. A
    // positive magnitude pushes away from the centre, a negative one pulls towards it.
    Vec2 d = (bodyPos - gameObject().position().xy()).normalized();
    return d * forceMagnitude;
}

Vec2 AreaField::forceOn(Vec2) const {
    // The body's position doesn't matter here. Unless the angle is global it turns with the
    // object: forceAngle 30 on an object rotated 60 pushes straight up.
    float a = useGlobalAngle ? forceAngle : forceAngle + gameObject().rotation();
    return Rotate({1, 0}, a) * forceMagnitude;
}

// ---------------------------------------------------------------- world bits

void PhysicsWorld::queueJoint(Joint* j) {
    // A joint already waiting isn't queued twice, however often it is rebuilt in the meantime.
    for (auto& r : pendingJoints_)
        if (r.get() == j) return;
    pendingJoints_.push_back(j);
}

void PhysicsWorld::createQueuedJoints() {
    if (pendingJoints_.empty()) return;
    // The list is swapped out first, since joints that still have to wait are pushed back while it
    // is being walked. Each joint thus gets one try per call, and those destroyed in the meantime
    // drop out.
    std::vector<Ref<Joint>> q;
    q.swap(pendingJoints_);
    for (auto& r : q)
        if (Joint* j = r.get())
            if (!j->tryCreate()) pendingJoints_.push_back(r);
}

}  // namespace sf
