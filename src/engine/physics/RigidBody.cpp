/*
 * Ties a game object to one Box2D body. The authored fields hold the settings; create() turns them
 * into a body and has the colliders build their fixtures on it, and the getters that have an
 * authored value or a transform to fall back on use it while no body exists. Changes of the
 * object's pose reach Box2D through onTransformChanged() and onActiveChanged(), which also restart
 * interpolation. Box2D recomputes mass by itself on several calls, so applyMass() has to come last
 * after a change of fixtures, type or constraints. Angles are turned from degrees to radians at
 * this border.
 */
#include "engine/physics/RigidBody.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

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
    // A value outside the three enumerators ends up here and is treated as dynamic.
    return b2_dynamicBody;
}
}  // namespace

// Each axis is held on its own: with a limit of 1e5, (2e5, 3) becomes (1e5, 3) and (NaN, 3)
// becomes (0, 3). An infinite coordinate also goes to 0, not to the edge.
Vec2 HeldInWorld(Vec2 p, const GameObject& o) {
    auto hold = [](float v) {
        if (!std::isfinite(v)) return 0.0f;
        return v < -kMaxWorldExtent ? -kMaxWorldExtent : v > kMaxWorldExtent ? kMaxWorldExtent : v;
    };
    Vec2 h{hold(p.x), hold(p.y)};
    if (!(h == p))
        LogError("'" + o.path() + "' is placed beyond " +
                 std::to_string(static_cast<int>(kMaxWorldExtent)) +
                 " units; its body is held at the edge of the world");
    return h;
}

// Walks depth first and cuts off a whole branch at a descendant that has a RigidBody. With the
// body on A, a plain child B, and a child C that has its own body and a child D, the colliders of
// A and B are collected and those of C and D are not. `top` is exempt because it carries the body
// being built.
void RigidBody::CollectOwnColliders(GameObject* g, GameObject* top, std::vector<Collider*>& out) {
    if (g != top && g->get<RigidBody>()) return;
    g->getAll(out);
    for (GameObject* c : g->children())
        CollectOwnColliders(c, top, out);
}

// Unlike the collecting walk, this one goes on below nested bodies and relies on attached_ to tell
// whose collider it is, so colliders of another body keep their fixtures.
void RigidBody::DetachColliders(GameObject* g, RigidBody* body) {
    for (const auto& comp : g->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->attached_ == body) {
            // DestroyBody() frees the fixtures together with the body, so pointers kept here would
            // dangle.
            c->fixtures_.clear();
            c->attached_ = nullptr;
        }
    for (GameObject* ch : g->children())
        DetachColliders(ch, body);
}

PhysicsWorld* RigidBody::phys() const {
    World& w = world();
    return w.hasPhysics() ? &w.physics() : nullptr;
}

// destroyBody() clears body_, so this does nothing when the resources were already released.
RigidBody::~RigidBody() {
    destroyBody();
}

// Returns without effect when there is no physics world, a body exists already, or the object is
// missing or inactive.
void RigidBody::create() {
    PhysicsWorld* p = phys();
    if (!p || body_ || !owner() || !gameObject().activeInHierarchy()) return;
    Pose2 w = gameObject().worldPose();
    w.pos = HeldInWorld(w.pos, gameObject());
    b2BodyDef d;
    // The live copies start from the authored values; applyMass() and the setters read the live
    // ones.
    constraints_ = authoredConstraints;
    mass_ = authoredMass;
    // A fully frozen body is made kinematic, so that neither forces nor contacts move it. bodyType
    // keeps the wanted type for when the freeze is lifted.
    d.type = constraints_ == Constraints::FreezeAll ? b2_kinematicBody : ToB2(bodyType);
    d.position = {w.pos.x, w.pos.y};
    d.angle = w.rot * kDegToRad;
    d.linearDamping = authoredLinearDrag;
    d.angularDamping = authoredAngularDrag;
    d.gravityScale = authoredGravityScale;
    d.fixedRotation = constraints_ == Constraints::FreezeRotation;
    d.bullet = bullet;
    // Box2D keeps this address for as long as the body lives, so the component must not move in
    // memory meanwhile.
    d.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = p->b2()->CreateBody(&d);
    // Previous and current pose start equal, so there is no distance to interpolate over before
    // the first step.
    prevPos = lastFinitePos_ = w.pos;
    prevRot = lastFiniteRot_ = w.rot;
    lastFiniteVel_ = {};
    lastFiniteAngVel_ = 0;
    p->registerBody(this);
    // Colliders of this object and of descendants without a body of their own join it. The
    // list is the physics world's kept one (a pooled body made in play must not allocate); a
    // body made while it is in use gets a list of its own.
    std::vector<Collider*> cols;
    cols.swap(p->colliderScratch_);
    cols.clear();
    CollectOwnColliders(owner(), owner(), cols);
    for (Collider* c : cols)
        if (c->gameObject().activeInHierarchy()) c->rebuild();
    cols.clear();
    // Gives the grown buffer back for the next body. The kept list has no capacity after the swap
    // above unless a nested create() returned one, and then the larger of the two stays.
    if (p->colliderScratch_.capacity() < cols.capacity()) p->colliderScratch_.swap(cols);
    // Must follow the rebuilds, because the centre and inertia come from the fixtures.
    applyMass();
}

// The body is unregistered and its colliders detached while it still exists; DestroyBody() comes
// after both, and the pointer is cleared last.
void RigidBody::destroyBody() {
    if (!body_) return;
    PhysicsWorld* p = phys();
    if (p) {
        p->unregisterBody(this);
        // Colliders attached here lose their fixtures with the body.
        if (owner()) DetachColliders(owner(), this);
        p->b2()->DestroyBody(body_);
    }
    body_ = nullptr;
}

// Box2D derives mass from shape and density. This keeps the centre of mass it found and scales the
// rest so that the total is mass_. Static and kinematic bodies have no mass in Box2D and are left
// alone.
void RigidBody::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Goes back to the density-based values first, so that repeated calls do not scale an already
    // scaled result.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    // No fixture contributed mass, so there is nothing to scale: the centre is the body's origin
    // and the inertia a tenth of the mass, 0.2 for a mass of 2.
    if (md.mass <= 0) {
        md.mass = mass_;
        md.center = {0, 0};
        md.I = mass_ * 0.1f;
    } else {
        float f = mass_ / md.mass;
        // Box2D gives the inertia about the body's origin. The share due to the centre's offset is
        // taken off, the remainder scaled, and the share put back for the new mass. With mass 2,
        // centre (1, 0), inertia 3 and mass_ 4: f is 2, ic is 3 - 2 = 1, and the result is 1 * 2 +
        // 4 * 1 = 6.
        float ic = md.I - md.mass * b2Dot(md.center, md.center);
        md.mass = mass_;
        md.I = ic * f + md.mass * b2Dot(md.center, md.center);
    }
    body_->SetMassData(&md);
}

// Switching off keeps the body and only disables it, so switching on again needs no new body or
// fixtures.
void RigidBody::onActiveChanged(bool active) {
    if (active) {
        if (!body_) {
            create();
        } else {
            // The object may have been moved while the body was disabled, so its pose is copied
            // before the body takes part again.
            Pose2 w = gameObject().worldPose();
            w.pos = HeldInWorld(w.pos, gameObject());
            body_->SetTransform({w.pos.x, w.pos.y}, w.rot * kDegToRad);
            body_->SetEnabled(true);
            body_->SetAwake(true);
            prevPos = w.pos;
            prevRot = w.rot;
        }
    } else if (body_) {
        body_->SetEnabled(false);
        // A move still waiting would otherwise be carried out after the object comes back.
        hasMove_ = hasMoveRot_ = false;
    }
}

// Treats a changed transform as a teleport: the previous pose jumps along, so nothing is
// interpolated across the gap, and a waiting move is dropped. The velocity is kept.
void RigidBody::onTransformChanged() {
    if (!body_) return;
    Pose2 w = gameObject().worldPose();
    w.pos = HeldInWorld(w.pos, gameObject());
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
// Writes the game object, not the body, and keeps its z, which Box2D knows nothing of.
void RigidBody::setPosition(Vec2 p) {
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
// A frozen body is kinematic, and Box2D still moves kinematic bodies by their velocity, so a
// freeze holds only if the call is refused here.
void RigidBody::setVelocity(Vec2 v) {
    if (!body_ || constraints_ == Constraints::FreezeAll || body_->GetType() == b2_staticBody)
        return;
    body_->SetLinearVelocity({v.x, v.y});
    if (!v.isZero()) body_->SetAwake(true);
}
float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0;
}
void RigidBody::setAngularVelocity(float d) {
    if (!body_ || constraints_ != Constraints::None || body_->GetType() == b2_staticBody) return;
    body_->SetAngularVelocity(d * kDegToRad);
    if (d != 0) body_->SetAwake(true);
}
float RigidBody::mass() const {
    return mass_;
}
void RigidBody::setMass(float m) {
    // Zero, negative and NaN all fail the comparison and become 1e-4, which keeps the mass above
    // zero. The authored value is set too, so a body created later has the same mass.
    mass_ = authoredMass = m > 1e-4f ? m : 1e-4f;
    applyMass();
}
float RigidBody::linearDrag() const {
    return body_ ? body_->GetLinearDamping() : authoredLinearDrag;
}
void RigidBody::setLinearDrag(float d) {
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
    // While everything is frozen the new type is only remembered in bodyType; setConstraints()
    // applies it when the freeze ends.
    if (constraints_ != Constraints::FreezeAll) body_->SetType(ToB2(t));
    applyMass();
}

void RigidBody::addForce(Vec2 f) {
    // One NaN would spread into velocity and position, so such input is dropped. The `true` wakes
    // a sleeping body.
    if (body_ && f.finite()) body_->ApplyForceToCenter({f.x, f.y}, true);
}
void RigidBody::addImpulse(Vec2 j) {
    // An impulse changes the velocity at once, by j / mass: 6 on a mass of 3 adds 2 units per
    // second.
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
    // Turns the vector without moving it: for a body rotated by 90 degrees, (1, 0) pushes along
    // (0, 1).
    b2Vec2 w = body_->GetWorldVector({f.x, f.y});
    body_->ApplyForceToCenter(w, true);
}
void RigidBody::addTorque(float t) {
    if (body_ && std::isfinite(t)) body_->ApplyTorque(t, true);
}
void RigidBody::addTorqueImpulse(float t) {
    if (body_ && std::isfinite(t)) body_->ApplyAngularImpulse(t, true);
}
// Only records the target, even without a body; a later call overwrites it.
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
        // The velocities are cleared because a kinematic body would go on drifting with them.
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
        if (body_->GetType() == b2_dynamicBody) body_->SetType(b2_kinematicBody);
    } else {
        // Takes the type from bodyType, which setType() may have changed during the freeze.
        if (old == Constraints::FreezeAll) body_->SetType(ToB2(bodyType));
        body_->SetFixedRotation(c == Constraints::FreezeRotation);
        body_->SetAwake(true);
    }
    // SetType() and SetFixedRotation() make Box2D recompute mass from density, so the wanted mass
    // is set again.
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
// Adds the part due to spin: at 2 radians per second, a point 3 units to the right of the centre
// of mass moves 6 units per second upwards on top of the body's own velocity.
Vec2 RigidBody::pointVelocity(Vec2 p) const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocityFromWorldPoint({p.x, p.y});
    return {v.x, v.y};
}

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
    t.choice("type", &RigidBody::bodyType,
             {{"dynamic", BodyType::Dynamic},
              {"kinematic", BodyType::Kinematic},
              {"static", BodyType::Static}})
        .custom(
            "mass",
            [](RigidBody& rb, FieldSource& s) {
                ReadFloatIn(rb.authoredMass, s, 0, kMaxMass);
                // Written as a negation so that NaN is refused along with 0.
                if (!(rb.authoredMass > 0)) s.fail("mass must be above 0");
            },
            "float", "kilograms")
        .fieldIn("linearDrag", &RigidBody::authoredLinearDrag, 0, kMaxDrag, "per second")
        .fieldIn("angularDrag", &RigidBody::authoredAngularDrag, 0, kMaxDrag, "per second")
        .fieldIn("gravityScale", &RigidBody::authoredGravityScale, -1000, 1000)
        .choice("constraints", &RigidBody::authoredConstraints,
                {{"none", Constraints::None},
                 {"freezeRotation", Constraints::FreezeRotation},
                 {"freezeAll", Constraints::FreezeAll}})
        .field("bullet", &RigidBody::bullet, "continuous collision against moving bodies");
}

}  // namespace sf
