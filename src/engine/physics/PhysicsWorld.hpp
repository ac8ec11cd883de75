// The physics world over Box2D: layers and their collision matrix, the fixed step, contact
// and overlap events delivered after the step, point and circle queries, a state hash.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/ForceField.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/RigidBody.hpp"

class b2World;
class b2Body;
class b2Fixture;

namespace sf {

class World;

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
    friend class RigidBody;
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
    std::vector<std::pair<int, RigidBody*>> byDepth_;  // scratch of the body sort
    std::vector<Collider*> colliderScratch_;           // a body's colliders, as it is made
    bool inStep_ = false;
    bool bodiesSorted_ = true;
    uint64_t bodySeq_ = 0;
    int nonFiniteRepairs_ = 0;
};

}  // namespace sf
