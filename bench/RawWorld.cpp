/*
 * Rebuilds the engine's physics scene as a bare Box2D world that can be stepped without the
 * engine. The constructor first copies the world settings and collects the layers in use, which
 * decide how collisions are filtered. It then recreates the bodies with their fixtures, and
 * finally the joints, which need both of their bodies to exist. The source is only read, and
 * counts_ is filled along the way. Afterwards step() advances the copy and touchingContacts()
 * inspects the result.
 */
#include "RawWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/Physics.hpp"

namespace bench {

namespace {

// The engine's fixtures carry their sf::Collider in the user data; the pointer may be null, which
// LayerOf() checks. Fixtures of the copy hold a layer number there instead, so this must not be
// used on them.
const sf::Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<const sf::Collider*>(f->GetUserData().pointer);
}

// The layer a fixture collides as, or -1 when the engine lets it meet nothing.
int LayerOf(b2Fixture* f) {
    const sf::Collider* c = ColliderOf(f);
    if (!c || !c->enabled() || !c->owner()) return -1;
    return c->gameObject().layer();
}

// Box2D puts each new body, fixture or joint at the head of its list. Recreating them oldest first
// gives the copy lists in the same order as the source. A null head gives an empty vector.
template <class T>
std::vector<T*> InCreationOrder(T* newestFirst) {
    std::vector<T*> out;
    for (T* x = newestFirst; x; x = x->GetNext())
        out.push_back(x);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

// Used only when more layers are in play than Box2D has filter bits: the engine's own test.
class RawWorld::LayerFilter : public b2ContactFilter {
  public:
    explicit LayerFilter(const sf::PhysicsSettings& s) : settings_(s) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // The copy stores layer + 1 as user data, so layer 3 is stored as 4 and a fixture without
        // a layer as 0. The latter becomes -1 here and collides with nothing.
        int la = static_cast<int>(a->GetUserData().pointer) - 1;
        int lb = static_cast<int>(b->GetUserData().pointer) - 1;
        return la >= 0 && lb >= 0 && settings_.collides(la, lb);
    }

  private:
    // A copy of the settings, so the filter does not depend on the source world after
    // construction.
    sf::PhysicsSettings settings_;
};

RawWorld::RawWorld(sf::PhysicsWorld& source) {
    b2World& src = *source.b2();
    const sf::PhysicsSettings& settings = source.settings();
    world_ = std::make_unique<b2World>(src.GetGravity());
    world_->SetAllowSleeping(src.GetAllowSleeping());
    world_->SetWarmStarting(src.GetWarmStarting());
    world_->SetContinuousPhysics(src.GetContinuousPhysics());
    world_->SetSubStepping(src.GetSubStepping());

    std::vector<b2Body*> bodies = InCreationOrder(src.GetBodyList());

    // Layers in play, each given one filter bit when they fit.
    std::vector<int> layers;
    // The order in which layers are first met decides their bits; only layers that some fixture
    // uses take one.
    for (b2Body* b : bodies)
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            int l = LayerOf(f);
            if (l >= 0 && std::find(layers.begin(), layers.end(), l) == layers.end())
                layers.push_back(l);
        }
    counts_.layers = static_cast<int>(layers.size());
    // Box2D's category and mask fields are 16 bits wide, so a 17th layer would have no bit of its
    // own.
    const bool useBits = layers.size() <= 16;
    if (!useBits) {
        filter_ = std::make_unique<LayerFilter>(settings);
        // The world keeps only a raw pointer; filter_ owns the object and has to live as long as
        // the world is stepped.
        world_->SetContactFilter(filter_.get());
    }
    // The bit follows the position in layers, not the layer number: with layers {8, 0, 11}, layer
    // 0 gets 1 << 1 = 2. The layer must be in the list.
    auto bitOf = [&](int layer) -> uint16 {
        auto it = std::find(layers.begin(), layers.end(), layer);
        return static_cast<uint16>(1u << (it - layers.begin()));
    };
    auto filterOf = [&](int layer) {
        b2Filter fl;
        // Group 0 leaves the decision to the category and mask bits.
        fl.groupIndex = 0;
        // A fixture without a layer gets empty bits and meets nothing. When bits are not in use,
        // the other values are mere placeholders, since LayerFilter decides from the user data.
        if (layer < 0 || !useBits) {
            fl.categoryBits = layer < 0 ? 0 : 1;
            fl.maskBits = layer < 0 ? 0 : 0xFFFF;
            return fl;
        }
        fl.categoryBits = bitOf(layer);
        fl.maskBits = 0;
        // With layers {8, 0, 11}, where 8 collides with 0 and 11 but not itself, layer 8 gets
        // category 1 and mask 2 | 4 = 6. Box2D wants each side's mask to accept the other's
        // category.
        for (int other : layers)
            if (settings.collides(layer, other)) fl.maskBits |= bitOf(other);
        return fl;
    };

    // Leads from each source body to its copy, so that the joints below can be attached to the
    // right pair.
    std::unordered_map<const b2Body*, b2Body*> copyOf;
    for (b2Body* b : bodies) {
        b2BodyDef d;
        d.type = b->GetType();
        d.position = b->GetPosition();
        d.angle = b->GetAngle();
        d.linearVelocity = b->GetLinearVelocity();
        d.angularVelocity = b->GetAngularVelocity();
        d.linearDamping = b->GetLinearDamping();
        d.angularDamping = b->GetAngularDamping();
        d.allowSleep = b->IsSleepingAllowed();
        d.awake = b->IsAwake();
        d.fixedRotation = b->IsFixedRotation();
        d.bullet = b->IsBullet();
        d.enabled = b->IsEnabled();
        d.gravityScale = b->GetGravityScale();
        b2Body* c = world_->CreateBody(&d);
        copyOf[b] = c;
        switch (d.type) {
            case b2_dynamicBody:
                ++counts_.dynamicBodies;
                break;
            case b2_staticBody:
                ++counts_.staticBodies;
                break;
            case b2_kinematicBody:
                ++counts_.kinematicBodies;
                break;
        }
        for (b2Fixture* f : InCreationOrder(b->GetFixtureList())) {
            b2FixtureDef fd;
            // CreateFixture() clones the shape, so the copy does not share geometry with the
            // source.
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.density = f->GetDensity();
            fd.isSensor = f->IsSensor();
            int layer = LayerOf(f);
            fd.filter = filterOf(layer);
            // Shifted by one so that "no layer" (-1) fits an unsigned field as 0; LayerFilter
            // undoes the shift.
            fd.userData.pointer = static_cast<uintptr_t>(layer + 1);
            c->CreateFixture(&fd);
            ++counts_.fixtures;
            if (fd.isSensor) ++counts_.sensors;
        }
        // Adding fixtures recomputes the mass from their densities. Setting the source's mass,
        // centre and inertia afterwards keeps values that were not derived that way, so this must
        // follow the fixture loop.
        if (d.type == b2_dynamicBody) {
            b2MassData md;
            b->GetMassData(&md);
            c->SetMassData(&md);
        }
    }

    for (b2Joint* j : InCreationOrder(src.GetJointList())) {
        // Both ends belong to the source world, so the body loop has already entered them in the
        // map.
        b2Body* a = copyOf[j->GetBodyA()];
        b2Body* b = copyOf[j->GetBodyB()];
        switch (j->GetType()) {
            case e_revoluteJoint: {
                auto* r = static_cast<b2RevoluteJoint*>(j);
                b2RevoluteJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = r->GetLocalAnchorA();
                d.localAnchorB = r->GetLocalAnchorB();
                d.referenceAngle = r->GetReferenceAngle();
                d.enableLimit = r->IsLimitEnabled();
                d.lowerAngle = r->GetLowerLimit();
                d.upperAngle = r->GetUpperLimit();
                d.enableMotor = r->IsMotorEnabled();
                d.motorSpeed = r->GetMotorSpeed();
                d.maxMotorTorque = r->GetMaxMotorTorque();
                d.collideConnected = r->GetCollideConnected();
                world_->CreateJoint(&d);
                ++counts_.hinges;
                // Limited hinges are a subset of hinges, not a separate kind, so the two counts
                // must not be added.
                if (d.enableLimit) ++counts_.limitedHinges;
                break;
            }
            case e_distanceJoint: {
                auto* r = static_cast<b2DistanceJoint*>(j);
                b2DistanceJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = r->GetLocalAnchorA();
                d.localAnchorB = r->GetLocalAnchorB();
                d.length = r->GetLength();
                d.minLength = r->GetMinLength();
                d.maxLength = r->GetMaxLength();
                d.stiffness = r->GetStiffness();
                d.damping = r->GetDamping();
                d.collideConnected = r->GetCollideConnected();
                world_->CreateJoint(&d);
                ++counts_.otherJoints;
                break;
            }
            case e_weldJoint: {
                auto* r = static_cast<b2WeldJoint*>(j);
                b2WeldJointDef d;
                d.bodyA = a;
                d.bodyB = b;
                d.localAnchorA = r->GetLocalAnchorA();
                d.localAnchorB = r->GetLocalAnchorB();
                d.referenceAngle = r->GetReferenceAngle();
                d.stiffness = r->GetStiffness();
                d.damping = r->GetDamping();
                d.collideConnected = r->GetCollideConnected();
                world_->CreateJoint(&d);
                ++counts_.otherJoints;
                break;
            }
            // Other joint kinds are left out but counted, and the warning below reports them,
            // because a copy without them moves differently from its source.
            default:
                ++counts_.skippedJoints;
                break;
        }
    }
    if (counts_.skippedJoints > 0)
        sf::LogWarning("bench: " + std::to_string(counts_.skippedJoints) +
                       " joints of kinds the raw copy does not know were left out");
}

// Defined here because b2World and LayerFilter are complete types only in this file, and the
// unique_ptr members need that to delete them.
RawWorld::~RawWorld() = default;

// Contacts are not copied; the first step finds them from the fixtures' positions.
void RawWorld::step() {
    world_->Step(kStep, kVelocityIterations, kPositionIterations);
}

int RawWorld::touchingContacts() const {
    int n = 0;
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++n;
    return n;
}

}  // namespace bench
