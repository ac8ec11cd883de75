// 2D physics over Box2D: rigid bodies, colliders, joints, force fields, layers, events.
//
// Units are world units and seconds; angles in the API are degrees (Box2D's radians stay
// inside). A collider follows its object's world scale: rescaling an object rebuilds its
// shapes. A collider on an object without a body joins the nearest ancestor's body, or a
// static body of its own when there is none.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

class b2World;
class b2Body;
class b2Fixture;
class b2Joint;

namespace sf {

class World;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
enum class Constraints { None, FreezeRotation, FreezeAll };

class RigidBody : public Component {
  public:
    // Authored values (read when the body is created).
    BodyType bodyType = BodyType::Dynamic;
    float authoredMass = 1.0f;
    float authoredLinearDrag = 0.0f;
    float authoredAngularDrag = 0.05f;
    float authoredGravityScale = 1.0f;
    Constraints authoredConstraints = Constraints::None;
    bool bullet = false;  // continuous collision against other moving bodies

    ~RigidBody() override;
    const char* kindName() const override { return "RigidBody"; }

    Vec2 position() const;
    void setPosition(Vec2 p);  // teleport
    float rotation() const;    // degrees
    void setRotation(float deg);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degPerSec);
    float mass() const;
    void setMass(float m);
    float linearDrag() const;
    void setLinearDrag(float d);
    float angularDrag() const;
    void setAngularDrag(float d);
    float gravityScale() const;
    void setGravityScale(float g);
    BodyType type() const { return bodyType; }
    void setType(BodyType t);

    // A force applied during the next physics step only.
    void addForce(Vec2 f);
    void addImpulse(Vec2 j);
    void addForceAtPosition(Vec2 f, Vec2 worldPoint);
    void addImpulseAtPosition(Vec2 j, Vec2 worldPoint);
    void addRelativeForce(Vec2 fLocal);  // in the body's own frame
    void addTorque(float t);
    void addTorqueImpulse(float t);
    // Moves the body to `p` during the next step, colliding on the way; the body's own
    // velocity is kept apart from the move (several calls in a tick: the last one holds).
    void movePosition(Vec2 p);
    void moveRotation(float deg);

    Constraints constraints() const { return constraints_; }
    void setConstraints(Constraints c);
    bool simulated() const;

    Vec2 worldCenterOfMass() const;
    Vec2 pointVelocity(Vec2 worldPoint) const;

    // Interpolation and safety state, kept by the physics world.
    Vec2 prevPos;
    float prevRot = 0;
    b2Body* b2() const { return body_; }

    void onActiveChanged(bool active) override;
    void onTransformChanged() override;
    void releaseEngineResources() override { destroyBody(); }

  private:
    friend class PhysicsWorld;
    friend class Collider;
    void create();
    void destroyBody();
    void applyMass();
    PhysicsWorld* phys() const;

    b2Body* body_ = nullptr;
    Constraints constraints_ = Constraints::None;
    float mass_ = 1.0f;
    bool hasMove_ = false;
    Vec2 moveTarget_;
    bool hasMoveRot_ = false;
    float moveRotTarget_ = 0;
    Vec2 moveExtra_;  // velocity added for the current step's move
    Vec2 moveBaseVel_;
    float moveExtraAngular_ = 0;
    float moveBaseAng_ = 0;
    Vec2 lastFinitePos_;
    float lastFiniteRot_ = 0;
    Vec2 lastFiniteVel_;
    float lastFiniteAngVel_ = 0;
    bool registered_ = false;
    uint64_t seq_ = 0;  // registration order, for the state hash
};

struct PhysicsMaterial {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

class Collider : public Component {
  public:
    Vec2 offset;
    bool trigger = false;
    PhysicsMaterial material;

    ~Collider() override;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isTrigger() const { return trigger; }
    void setTrigger(bool t);
    void setOffset(Vec2 o);
    void setMaterial(PhysicsMaterial m);
    // The body the collider belongs to (own, an ancestor's, or null for its own static one).
    RigidBody* attachedBody() const { return attached_; }
    bool overlapsPoint(Vec2 worldPoint) const;
    // World-space bounds of the collider's current shapes (empty when it has none).
    bool bounds(Vec2& lo, Vec2& hi) const;

    void onActiveChanged(bool active) override;
    void onTransformChanged() override;
    void onScaleChanged() override;
    void onLayerChanged() override;
    void releaseEngineResources() override;
    // Rebuilds the Box2D fixtures from the current shape, scale and placement.
    void rebuild();

  protected:
    // Appends this collider's shapes in the attachment body's frame.
    struct ShapeOut;
    virtual void buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const = 0;

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    void destroyFixtures();
    bool relativePoseChanged() const;
    PhysicsWorld* phys() const;
    bool enabled_ = true;
    Pose2 builtRel_;
    RigidBody* attached_ = nullptr;
    b2Body* ownStatic_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
};

struct Collider::ShapeOut {
    enum Kind { Polygon, Circle } kind;
    std::vector<Vec2> points;  // polygon, convex, in body frame
    Vec2 center;               // circle
    float radius = 0;
};

class BoxCollider : public Collider {
  public:
    Vec2 size{1, 1};
    float angle = 0;  // degrees, relative to the object
    const char* kindName() const override { return "BoxCollider"; }
    void setSize(Vec2 s);

  protected:
    void buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const override;
};

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;
    const char* kindName() const override { return "CircleCollider"; }
    void setRadius(float r);

  protected:
    void buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const override;
};

// A convex or concave outline; concave outlines are split into convex pieces.
class PolygonCollider : public Collider {
  public:
    std::vector<Vec2> points;
    const char* kindName() const override { return "PolygonCollider"; }
    void setPoints(std::vector<Vec2> p);

  protected:
    void buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const override;
};

// A chain of segments (open or closed); good for ground outlines.
class EdgeCollider : public Collider {
  public:
    std::vector<Vec2> points;
    float thickness = 0.1f;
    const char* kindName() const override { return "EdgeCollider"; }

  protected:
    void buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const override;
};

class Joint : public Component {
  public:
    Ref<RigidBody> connectedBody;     // null: joined to the world
    Vec2 anchor;                      // own body frame
    Vec2 connectedAnchor;             // connected body frame (world frame when unconnected)
    bool autoConnectedAnchor = true;  // connectedAnchor computed from `anchor` at creation
    bool enableCollision = false;

    ~Joint() override;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    void setConnectedBody(RigidBody* rb);
    void setAnchor(Vec2 a);
    void setConnectedAnchor(Vec2 a);
    void onActiveChanged(bool active) override;
    void releaseEngineResources() override { destroyJoint(); }
    // Rebuilds the Box2D joint (after anchors or bodies changed).
    void rebuild();
    b2Joint* b2() const { return joint_; }

  protected:
    virtual b2Joint* createJoint(b2Body* own, b2Body* other) = 0;
    PhysicsWorld* phys() const;
    b2Joint* joint_ = nullptr;

    // Creates the Box2D joint once both bodies exist; false to retry later.
    bool tryCreate();

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    void destroyJoint();
    bool enabled_ = true;
    bool referenceSet_ = false;

  protected:
    float referenceAngle_ = 0;  // radians, relative angle at first creation
    bool referenceKnown() const { return referenceSet_; }
    void setReference(float r) {
        referenceAngle_ = r;
        referenceSet_ = true;
    }
};

class HingeJoint : public Joint {
  public:
    bool useLimits = false;
    float lowerAngle = 0;  // degrees
    float upperAngle = 0;
    bool useMotor = false;
    float motorSpeed = 0;  // degrees per second
    float maxMotorTorque = 0;

    const char* kindName() const override { return "HingeJoint"; }
    void setLimits(float lowerDeg, float upperDeg);
    void setUseLimits(bool on);
    // Own body's angle relative to the connected body, minus the authored relative angle.
    float jointAngle() const;
    float jointSpeed() const;  // degrees per second

  protected:
    b2Joint* createJoint(b2Body* own, b2Body* other) override;
};

class DistanceJoint : public Joint {
  public:
    float distance = 1.0f;
    bool autoDistance = false;     // distance taken from the bodies at creation
    bool maxDistanceOnly = false;  // a rope: only the upper bound holds
    float frequency = 0;           // 0: rigid

    const char* kindName() const override { return "DistanceJoint"; }
    void setDistance(float d);

  protected:
    b2Joint* createJoint(b2Body* own, b2Body* other) override;
};

// Holds two bodies at a fixed relative pose.
class FixedJoint : public Joint {
  public:
    float frequency = 0;
    const char* kindName() const override { return "FixedJoint"; }

  protected:
    b2Joint* createJoint(b2Body* own, b2Body* other) override;
};

// A field that acts on the bodies overlapping its object's trigger colliders.
class ForceField : public Component {
  public:
    float forceMagnitude = 0;
    uint32_t layerMask = 0xFFFFFFFFu;  // bit n: layer n is affected
    bool enabled = true;
    ~ForceField() override;
    void onActiveChanged(bool active) override;
    bool affectsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (layerMask >> layer) & 1u;
    }
    // Force on a body whose centre is at `bodyPos`.
    virtual Vec2 forceOn(Vec2 bodyPos) const = 0;
};

// Pushes bodies away from the field's centre (negative magnitude pulls them in).
class RadialField : public ForceField {
  public:
    const char* kindName() const override { return "RadialField"; }
    Vec2 forceOn(Vec2 bodyPos) const override;
};

// Pushes bodies in a fixed direction.
class AreaField : public ForceField {
  public:
    float forceAngle = 0;         // degrees
    bool useGlobalAngle = false;  // false: relative to the object's rotation
    const char* kindName() const override { return "AreaField"; }
    Vec2 forceOn(Vec2 bodyPos) const override;
};

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    // Row n, bit m: layers n and m collide.
    std::array<uint32_t, 32> matrix;
    PhysicsSettings() { matrix.fill(0xFFFFFFFFu); }
    bool collides(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (matrix[a] >> b) & 1u;
    }
    void setCollides(int a, int b, bool on);
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();

    void setWorld(World* w) { world_ = w; }
    World* world() const { return world_; }
    PhysicsSettings& settings() { return settings_; }
    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // One step of the tick period, then the events are delivered.
    void step(float dt);
    void deliverEvents();
    // Collider under a world point (first in creation order), optionally by layer mask.
    Collider* overlapPoint(Vec2 p, uint32_t layerMask = 0xFFFFFFFFu) const;
    std::vector<Collider*> overlapCircle(Vec2 center, float radius,
                                         uint32_t layerMask = 0xFFFFFFFFu) const;

    // Hash of every simulated body's position, angle and velocities, in creation order.
    uint64_t stateHash() const;
    // Non-finite body states found (and repaired) so far.
    int nonFiniteRepairs() const { return nonFiniteRepairs_; }
    const std::vector<RigidBody*>& bodies() const { return bodies_; }

    b2World* b2() const { return b2world_.get(); }
    b2Body* groundBody() const { return ground_; }

    // Bookkeeping used by the components.
    void registerBody(RigidBody* rb);
    void unregisterBody(RigidBody* rb);
    void registerField(ForceField* f);
    void unregisterField(ForceField* f);
    void forgetFixture(b2Fixture* f);
    bool shouldCollide(b2Fixture* a, b2Fixture* b) const;
    void recordContact(b2Fixture* a, b2Fixture* b, bool begin, Vec2 point, Vec2 relVel);
    bool inStep() const { return inStep_; }
    void queueJoint(Joint* j);

  private:
    struct Event {
        Ref<Collider> a, b;
        Vec2 point;
        Vec2 relVel;  // b's velocity minus a's
        bool begin;
        bool sensor;
    };
    void applyFields();
    void createQueuedJoints();
    void applyMovesBefore(float dt);
    void applyMovesAfter(float dt);
    void syncTransforms();
    void dispatch(const Event& e);

    class Listener;
    class Filter;
    World* world_ = nullptr;
    PhysicsSettings settings_;
    std::unique_ptr<b2World> b2world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::vector<RigidBody*> bodies_;
    std::vector<ForceField*> fields_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> stays_;
    std::vector<b2Body*> scratchBodies_;
    std::vector<Ref<Joint>> pendingJoints_;
    b2Body* ground_ = nullptr;
    std::vector<Collider*> scratchColliders_;
    bool inStep_ = false;
    bool bodiesSorted_ = true;
    uint64_t bodySeq_ = 0;
    int nonFiniteRepairs_ = 0;
};

}  // namespace sf
