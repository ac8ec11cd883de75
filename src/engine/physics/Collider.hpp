// Colliders: boxes, circles, polygons (concave ones split into convex pieces) and edge chains.
// A collider follows its object's world scale and joins the nearest ancestor's body, or a
// static body of its own when there is none.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/RigidBody.hpp"

class b2Body;
class b2Fixture;

namespace sf {

class PhysicsWorld;
class RigidBody;

struct PhysicsMaterial {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

class Collider : public Component {
  public:
    Vec2 offset;
    bool trigger = false;
    PhysicsMaterial material;

    Collider() { fixtures_.reserve(4); }  // at load: a first activation in play allocates nothing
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
    void warnTooLarge();
    PhysicsWorld* phys() const;
    bool enabled_ = true;
    Pose2 builtRel_;
    RigidBody* attached_ = nullptr;
    b2Body* ownStatic_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool warnedTooLarge_ = false;
};

// The corners of one convex piece, held inline (Box2D takes at most 8): rebuilding a collider
// every tick, as a growing effect does, allocates nothing.
struct ShapePoints {
    static constexpr size_t kMax = 8;
    Vec2 p[kMax];
    size_t n = 0;
    ShapePoints() = default;
    ShapePoints(std::initializer_list<Vec2> l) {
        for (Vec2 v : l)
            push_back(v);
    }
    ShapePoints(const std::vector<Vec2>& v) {
        for (Vec2 x : v)
            push_back(x);
    }
    void push_back(Vec2 v) {
        if (n < kMax) p[n++] = v;
    }
    size_t size() const { return n; }
    Vec2* begin() { return p; }
    Vec2* end() { return p + n; }
    const Vec2* begin() const { return p; }
    const Vec2* end() const { return p + n; }
    const Vec2& operator[](size_t i) const { return p[i]; }
};

struct Collider::ShapeOut {
    enum Kind { Polygon, Circle } kind;
    ShapePoints points;  // polygon, convex, in body frame
    Vec2 center;         // circle
    float radius = 0;
};

class BoxCollider : public Collider {
  public:
    Vec2 size{1, 1};
    float angle = 0;  // degrees, relative to the object
    const char* kindName() const override { return "BoxCollider"; }
    static void Describe(TypeBuilder<BoxCollider>& t);
    void setSize(Vec2 s);

  protected:
    void buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const override;
};

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;
    const char* kindName() const override { return "CircleCollider"; }
    static void Describe(TypeBuilder<CircleCollider>& t);
    void setRadius(float r);

  protected:
    void buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const override;
};

// A convex or concave outline; concave outlines are split into convex pieces.
class PolygonCollider : public Collider {
  public:
    std::vector<Vec2> points;
    const char* kindName() const override { return "PolygonCollider"; }
    static void Describe(TypeBuilder<PolygonCollider>& t);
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
    static void Describe(TypeBuilder<EdgeCollider>& t);

  protected:
    void buildShapes(const Pose2& toBody, std::vector<ShapeOut>& out) const override;
};

}  // namespace sf
