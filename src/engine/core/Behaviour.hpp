// Behaviours: the game's logic, one class per kind, attached to scene objects.
#pragma once

#include <string>

#include "engine/core/GameObject.hpp"

namespace sf {

class Collider;
class RigidBody;
struct TypeInfo;

// A solid contact, as seen from one side. Pointers are valid during the callback only.
struct Contact {
    GameObject* other = nullptr;
    Collider* otherCollider = nullptr;
    RigidBody* otherBody = nullptr;  // may be null for a collider without a body
    Collider* collider = nullptr;    // own collider
    Vec2 point;                      // first contact point (world)
    Vec2 relativeVelocity;           // other minus own, at the moment of impact
    int otherLayer() const;
    const std::string& otherTag() const;
};

// A trigger overlap, as seen from one side.
struct Overlap {
    GameObject* other = nullptr;
    Collider* otherCollider = nullptr;
    RigidBody* otherBody = nullptr;
    Collider* collider = nullptr;
    int otherLayer() const;
    const std::string& otherTag() const;
};

class Behaviour : public Component {
  public:
    // Hooks. A disabled behaviour (or one on an inactive object) gets no ticks; a disabled
    // behaviour on an active object still gets contact and overlap events.
    virtual void OnLoad() {}
    virtual void OnStart() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void FrameTick() {}
    virtual void LateFrameTick() {}
    virtual void PhysicsTick() {}
    virtual void ContactBegin(const Contact&) {}
    virtual void ContactEnd(const Contact&) {}
    virtual void OverlapBegin(const Overlap&) {}
    virtual void OverlapStay(const Overlap&) {}
    virtual void OverlapEnd(const Overlap&) {}
    // Visibility of the object's drawables to the cameras, checked after each frame's late
    // ticks for types that ask for it (TypeBuilder::visibilityEvents). Delivered to disabled
    // behaviours too; an object starts out unseen.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Delayed and repeating calls of a method registered by name, in scaled seconds.
    // They keep running while the object is inactive and die with the behaviour.
    void Invoke(const char* method, float delaySeconds);
    void InvokeRepeating(const char* method, float delaySeconds, float periodSeconds);
    void CancelInvoke();
    void CancelInvoke(const char* method);
    bool IsInvoking(const char* method) const;

    const TypeInfo& type() const { return *type_; }
    const char* kindName() const override;
    Behaviour* asBehaviour() override { return this; }

    // Lookups every behaviour needs.
    GameObject* Find(const std::string& name) const;
    template <class T>
    T* FindComponent(const std::string& objectName) const {
        GameObject* o = Find(objectName);
        return o ? o->get<T>() : nullptr;
    }
    // Destroy this behaviour at the end of the frame.
    void DestroySelf();

    bool started() const { return started_; }
    bool loaded() const { return loaded_; }

  private:
    friend class World;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool loaded_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    bool seen_ = false;   // last visibility delivered
    uint64_t order_ = 0;  // creation order: the order hooks run in
};

}  // namespace sf
