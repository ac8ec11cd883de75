// Joints between a body and a connected body (or the world): hinges with limits and motor,
// distance joints and ropes, fixed joints. Anchors can change at run time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/RigidBody.hpp"

class b2Body;
class b2Joint;

namespace sf {

class PhysicsWorld;
class RigidBody;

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
    static void Describe(TypeBuilder<HingeJoint>& t);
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
    static void Describe(TypeBuilder<DistanceJoint>& t);
    void setDistance(float d);

  protected:
    b2Joint* createJoint(b2Body* own, b2Body* other) override;
};

// Holds two bodies at a fixed relative pose.
class FixedJoint : public Joint {
  public:
    float frequency = 0;
    const char* kindName() const override { return "FixedJoint"; }
    static void Describe(TypeBuilder<FixedJoint>& t);

  protected:
    b2Joint* createJoint(b2Body* own, b2Body* other) override;
};

}  // namespace sf
