// Safe references to scene objects and components.
//
// Every GameObject and Component lives in a slot of its World's registry. A Ref<T> keeps
// the slot index and its generation, so a reference to a destroyed object resolves to null
// instead of dangling. Behaviours keep Refs across frames, never raw pointers.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {

class World;

struct Handle {
    uint32_t index = 0;
    uint32_t gen = 0;  // 0 is never a live generation
    bool operator==(const Handle& o) const { return index == o.index && gen == o.gen; }
    bool operator!=(const Handle& o) const { return !(*this == o); }
};

// Base of everything a Ref can point at.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    World& world() const { return *world_; }
    Handle handle() const { return handle_; }

  private:
    friend class Registry;
    World* world_ = nullptr;
    Handle handle_;
};

class Registry {
  public:
    void add(World* world, Object* o) {
        uint32_t idx;
        if (!free_.empty()) {
            idx = free_.back();
            free_.pop_back();
        } else {
            idx = static_cast<uint32_t>(slots_.size());
            slots_.push_back({nullptr, 0});
        }
        Slot& s = slots_[idx];
        s.gen = s.gen + 1 == 0 ? 1 : s.gen + 1;
        s.obj = o;
        o->world_ = world;
        o->handle_ = {idx, s.gen};
    }
    void remove(Object* o) {
        Handle h = o->handle_;
        if (h.index < slots_.size() && slots_[h.index].gen == h.gen) {
            slots_[h.index].obj = nullptr;
            free_.push_back(h.index);
        }
        o->handle_ = {};
    }
    Object* resolve(Handle h) const {
        if (h.gen == 0 || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.gen == h.gen ? s.obj : nullptr;
    }

  private:
    struct Slot {
        Object* obj;
        uint32_t gen;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

const Registry& RegistryOf(const World& w);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { *this = p; }
    Ref& operator=(T* p) {
        if (p) {
            world_ = &static_cast<const Object*>(p)->world();
            h_ = static_cast<const Object*>(p)->handle();
        } else {
            world_ = nullptr;
            h_ = {};
        }
        return *this;
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        if (!world_) return nullptr;
        return static_cast<T*>(RegistryOf(*world_).resolve(h_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator!=(const Ref& o) const { return get() != o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator!=(const T* p) const { return get() != p; }

  private:
    World* world_ = nullptr;
    Handle h_;
};

}  // namespace sf
