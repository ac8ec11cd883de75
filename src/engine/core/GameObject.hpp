// Scene objects: name, tag, layer, active flag, hierarchy, transform and components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace sf {

class Behaviour;
class GameObject;
class Scene;

// Anything attached to a GameObject: physics parts, drawables, sound players, behaviours.
class Component : public Object {
  public:
    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }
    // Called by the object when its active-in-hierarchy state changes.
    virtual void onActiveChanged(bool /*active*/) {}
    // Called when the object's transform was set by a script (not by physics).
    virtual void onTransformChanged() {}
    // Called when the object's world scale changed.
    virtual void onScaleChanged() {}
    virtual void onLayerChanged() {}
    // Lets go of engine resources (physics bodies, joints) while every object still exists;
    // the world calls it on every component before it is torn down.
    virtual void releaseEngineResources() {}
    virtual const char* kindName() const = 0;
    // The component as a behaviour (null for engine components): cheaper than a cast.
    virtual Behaviour* asBehaviour() { return nullptr; }

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
};

enum class Space { Self, World };

// `c` as a T, or null: dynamic_cast's answer, remembered for each class of component met. (A
// failing dynamic_cast walks the class tree comparing type names; where a T lies in an object
// is the same for every object of one class.) One table per thread.
template <class T>
T* ComponentCast(Component* c) {
    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;  // kNotT: not a T
    };
    constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
    constexpr size_t kSlots = 64;
    thread_local Slot slots[kSlots] = {};
    const std::type_info* type = &typeid(*c);
    size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
    for (size_t n = 0; n < kSlots; ++n, i = (i + 1) % kSlots) {
        Slot& s = slots[i];
        if (s.type == type)
            return s.offset == kNotT ? nullptr
                                     : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset);
        if (!s.type) {
            T* t = dynamic_cast<T*>(c);
            s.type = type;
            s.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT;
            return t;
        }
    }
    return dynamic_cast<T*>(c);  // more classes than the table holds
}

class GameObject : public Object {
  public:
    std::string name;
    std::string tag;

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Reparents keeping the world pose (a null parent makes it a scene root).
    void setParent(GameObject* p, bool keepWorldPose = true);
    // Child by slash-separated path of names ("Arm/Hand"); null when absent.
    GameObject* findChild(const std::string& path) const;
    bool isDescendantOf(const GameObject* o) const;
    // The topmost ancestor (or itself).
    GameObject* root();
    Scene* scene() const { return scene_; }
    // Slash path from the scene root, for messages.
    std::string path() const;

    // --- activity ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer);

    // --- transform (2D: x, y and a rotation in degrees about the view axis; z is kept) ---
    Vec3 localPosition() const { return localPos_; }
    float localRotation() const { return localRot_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float deg);
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    float rotation() const;  // world rotation, degrees
    Vec3 lossyScale() const;
    Pose2 worldPose() const;
    void setPosition(Vec3 p);
    void setRotation(float deg);
    void setPositionAndRotation(Vec3 p, float deg);
    void translate(Vec3 d, Space space = Space::Self);
    void rotate(float deg) { setLocalRotation(localRot_ + deg); }
    Vec2 right() const { return Rotate({1, 0}, rotation()); }
    Vec2 up() const { return Rotate({0, 1}, rotation()); }
    Vec2 transformPoint(Vec2 local) const { return worldPose().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldPose().inverseApply(world); }

    // Physics writes the simulated world pose back without notifying the body again.
    void setWorldPoseFromPhysics(Vec2 pos, float deg);
    // The same, given the parent's world pose and its turn back, Turn(-parentPose.rot) (the
    // physics world passes them on between siblings).
    void setWorldPoseFromPhysics(Vec2 pos, float deg, const Pose2& parentPose, const Turn& back);

    // --- components ---
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getAll(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // This object and every descendant, depth first, parent before children.
    template <class T>
    std::vector<T*> getInChildren(bool includeInactive) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getAll(out);
        for (GameObject* c : children_)
            c->collectInChildren(out, includeInactive);
    }
    // This object or its nearest ancestor with a T.
    template <class T>
    T* getInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    bool destroyed() const { return destroyPending_; }
    // Room for what a builder knows is coming, so that adding it allocates once.
    void reserve(size_t children, size_t components) {
        children_.reserve(children);
        components_.reserve(components);
    }

  private:
    friend class World;
    friend class Scene;
    void addComponentRaw(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);
    void notifyTransformChanged();
    void notifyScaleChanged();
    // The cached world pose of this object and everything below it is stale.
    void markPoseDirty();

    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_;
    float localRot_ = 0;
    Vec3 localScale_{1, 1, 1};
    // The world pose as last worked out. A stale object has only stale objects below it, so
    // marking a subtree stops at the first object already stale.
    mutable Pose2 worldPose_;
    mutable bool poseDirty_ = true;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
    bool live_ = false;  // false while a scene or template is still being built
};

}  // namespace sf
