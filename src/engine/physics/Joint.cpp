/*
 * Creates and maintains Box2D joints between an object's rigid body and another body, or the
 * world's ground body. Joint::tryCreate finds both bodies, fixes the connected anchor and
 * reference angle on the first build, and hands over to the subclass's createJoint. When a body
 * does not exist yet, rebuild queues the joint with the physics world. Some setters rebuild the
 * joint, while others change the live one; settings are stored in the component, so they survive
 * its destruction.
 */
#include "engine/physics/Joint.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"

namespace sf {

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
        // Cleared even when the physics world is gone, so a second call does nothing and tryCreate
        // sees that no joint exists.
        joint_ = nullptr;
    }
}

// True means there is nothing left to wait for, whether or not a joint was made; false means a
// needed body has not been created yet and the call should be repeated.
bool Joint::tryCreate() {
    if (joint_) return true;
    PhysicsWorld* p = phys();
    if (!p || !owner() || !enabled_ || !gameObject().activeInHierarchy() ||
        gameObject().destroyed())
        return true;  // nothing to do
    RigidBody* own = gameObject().get<RigidBody>();
    if (!own) return true;
    if (!own->b2()) return false;
    // Stays the target when no connected body is set, which pins the object to the world.
    b2Body* other = p->groundBody();
    RigidBody* cb = connectedBody.get();
    if (connectedBody && !cb) return true;  // connected body is gone
    if (cb) {
        if (!cb->b2()) return false;
        other = cb->b2();
    }
    // Both ends on the same body would constrain nothing, so no joint is made.
    if (other == own->b2()) return true;
    // Done only before the first build, so later rebuilds keep the original attachment point
    // rather than adopting wherever the bodies have drifted.
    if (autoConnectedAnchor && !referenceKnown()) {
        Vec3 s = gameObject().lossyScale();
        b2Vec2 wa = own->b2()->GetWorldPoint({anchor.x * s.x, anchor.y * s.y});
        b2Vec2 la = other->GetLocalPoint(wa);
        Vec3 cs = cb ? cb->gameObject().lossyScale() : Vec3{1, 1, 1};
        // Divided by the connected object's scale because ScaledAnchors multiplies by it again: a
        // local point at 6 with scale 3 is stored as 2 and restored as 6. An axis of zero scale
        // gets 0 instead of a division by zero.
        connectedAnchor = {cs.x != 0 ? la.x / cs.x : 0, cs.y != 0 ? la.y / cs.y : 0};
    }
    // Must follow the anchor step, which runs only while the reference is unknown. Keeping the
    // first angle means that a rebuild in a turned pose does not redefine the rest pose.
    if (!referenceKnown()) setReference(own->b2()->GetAngle() - other->GetAngle());
    joint_ = createJoint(own->b2(), other);
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    return true;
}

void Joint::rebuild() {
    destroyJoint();
    if (PhysicsWorld* p = phys()) {
        // The old joint is already gone here, so a queued joint holds nothing until both bodies
        // exist.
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
    // Rebuilds even when no joint exists, since the earlier target may have been what prevented
    // it.
    rebuild();
}
void Joint::setAnchor(Vec2 a) {
    anchor = a;
    // Without a live joint the value is just stored, and a later tryCreate reads it.
    if (joint_) rebuild();
}
void Joint::setConnectedAnchor(Vec2 a) {
    connectedAnchor = a;
    // Switched off before the rebuild, or a first build would overwrite the anchor just given.
    autoConnectedAnchor = false;
    if (joint_) rebuild();
}

namespace {
struct Anchors {
    b2Vec2 own, other;
};
// Anchors are stored unscaled, but Box2D bodies have no scale, so each is multiplied by its
// object's scale. The ground body counts as scale 1.
Anchors ScaledAnchors(const Joint& j) {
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
    // Box2D requires lower <= upper, so limits given as 30 and -45 become -45 and 30.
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
    // A null joint_ stays null through the cast; the stored limits are then used by the next
    // build.
    if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) {
        float lo = std::min(lowerDeg, upperDeg), hi = std::max(lowerDeg, upperDeg);
        r->SetLimits(lo * kDegToRad, hi * kDegToRad);
    }
}
void HingeJoint::setUseLimits(bool on) {
    useLimits = on;
    if (auto* r = static_cast<b2RevoluteJoint*>(joint_)) r->EnableLimit(on);
}
// Degrees turned since the reference pose, or 0 when there is no joint.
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
    // The distance is measured once and then kept, so a rebuild does not take over a changed gap.
    // World points (0, 0) and (3, 4) store 5.
    if (autoDistance) {
        b2Vec2 wa = own->GetWorldPoint(a.own), wb = other->GetWorldPoint(a.other);
        distance = (wa - wb).Length();
        autoDistance = false;
    }
    // Keeps the length above zero when the anchors coincide.
    float dist = std::max(distance, b2_linearSlop);
    d.length = dist;
    // A rope may shorten down to the slop but not stretch past dist; otherwise both ends of the
    // range are equal and the length is fixed.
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
    // At frequency 0 the stiffness keeps its default of zero, which Box2D treats as a rigid weld;
    // above that the angle gives like a spring with damping ratio 0.7.
    if (frequency > 0) b2AngularStiffness(d.stiffness, d.damping, frequency, 0.7f, other, own);
    d.collideConnected = enableCollision;
    return phys()->b2()->CreateJoint(&d);
}

namespace {
void ReadAnchor(Vec2& v, FieldSource& s) {
    if (!s.isArray() || s.size() != 2) s.fail("expected [x, y]");
    ReadFloatIn(v.x, s.at(0), -kMaxWorldExtent, kMaxWorldExtent);
    ReadFloatIn(v.y, s.at(1), -kMaxWorldExtent, kMaxWorldExtent);
}

// The fields every joint has, after its own.
template <class T>
void DescribeJoint(TypeBuilder<T>& t) {
    t.custom(
         "connected", [](T& j, FieldSource& s) { ReadRef(j.connectedBody, s, "rigid body"); },
         "reference", "the other body (null: the world)")
        .custom(
            "anchor", [](T& j, FieldSource& s) { ReadAnchor(j.anchor, s); }, "vec2",
            "own body frame")
        .custom(
            "connectedAnchor",
            [](T& j, FieldSource& s) {
                ReadAnchor(j.connectedAnchor, s);
                // An anchor given in the data must not be replaced by the computed one at the
                // first build.
                j.autoConnectedAnchor = false;
            },
            "vec2", "connected body frame (default: where the anchor is at creation)")
        .field("collide", &Joint::enableCollision, "the two bodies collide with each other")
        .custom(
            "enabled", [](T& j, FieldSource& s) { j.setEnabled(s.asBool()); }, "bool");
}
}  // namespace

void HingeJoint::Describe(TypeBuilder<HingeJoint>& t) {
    t.custom(
         "limits",
         [](HingeJoint& h, FieldSource& s) {
             Vec2 l;
             if (!s.isArray() || s.size() != 2) s.fail("expected [lower, upper]");
             ReadFloatIn(l.x, s.at(0), -1e6f, 1e6f);
             ReadFloatIn(l.y, s.at(1), -1e6f, 1e6f);
             // Giving limits at all turns them on. The two may come in either order, because
             // createJoint sorts them.
             h.useLimits = true;
             h.lowerAngle = l.x;
             h.upperAngle = l.y;
         },
         "vec2", "lower and upper angle, degrees")
        .custom(
            "motor",
            [](HingeJoint& h, FieldSource& s) {
                s.checkKeys({"speed", "torque"});
                // The motor is on as soon as the entry is present; a missing speed or torque keeps
                // the value the joint already has.
                h.useMotor = true;
                if (FieldSource* v = s.member("speed")) ReadFloatIn(h.motorSpeed, *v, -1e6f, 1e6f);
                if (FieldSource* v = s.member("torque"))
                    ReadFloatIn(h.maxMotorTorque, *v, 0, kMaxForceOrTorque);
            },
            "motor", "{speed: degrees per second, torque}");
    DescribeJoint(t);
}

void DistanceJoint::Describe(TypeBuilder<DistanceJoint>& t) {
    t.fieldIn("distance", &DistanceJoint::distance, 0, kMaxWorldExtent, "world units")
        .field("autoDistance", &DistanceJoint::autoDistance, "taken from the bodies at creation")
        .field("maxDistanceOnly", &DistanceJoint::maxDistanceOnly, "a rope")
        .fieldIn("frequency", &DistanceJoint::frequency, 0, 1000, "hertz; 0: rigid");
    DescribeJoint(t);
}

void FixedJoint::Describe(TypeBuilder<FixedJoint>& t) {
    t.fieldIn("frequency", &FixedJoint::frequency, 0, 1000, "hertz; 0: rigid");
    DescribeJoint(t);
}

}  // namespace sf
