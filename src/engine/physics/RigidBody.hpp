// A rigid body over Box2D: authored values, forces, velocities, constraints and the
// "move into the next step" of scripted motion. Angles are degrees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Types.hpp"

class b2Body;

namespace sf {

class World;
class PhysicsWorld;

// Box2D is made for bodies of a tenth of a unit to ten units in a world a few thousand
// across. What the engine hands it stays within these bounds, so that no sum or square in
// its solver can leave the range of a float: data beyond them is refused, and a pose or
// shape a script pushes beyond them is held at the edge (and logged).
constexpr float kMaxWorldExtent = 1e5f;  // |x|, |y| of a position, a vertex, a size
constexpr float kMaxMass = 1e9f;
constexpr float kMaxDrag = 1e5f;  // per second
constexpr float kMaxForceOrTorque = 1e9f;

// `p` held within the world's bounds (a non-finite one at the origin); logs when it moves.
Vec2 HeldInWorld(Vec2 p, const GameObject& o);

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
    static void Describe(TypeBuilder<RigidBody>& t);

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
    static void CollectOwnColliders(GameObject* g, GameObject* top, std::vector<Collider*>& out);
    static void DetachColliders(GameObject* g, RigidBody* body);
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

}  // namespace sf
