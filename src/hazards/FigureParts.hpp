// A stick figure is the parent object of a body part it owns; its parts are every object in
// that parent's tree. The walks below visit them without allocating.
#pragma once

#include "engine/core/GameObject.hpp"
#include "state/Markers.hpp"

namespace game {

// Calls fn(T&) for every T component of `o` and of its descendants, parents first.
template <class T, class F>
void ForEachInTree(sf::GameObject& o, F& fn) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
    for (sf::GameObject* k : o.children())
        ForEachInTree<T>(*k, fn);
}

// Objects carrying an enabled teleportable marker (thrown weapons in flight) are left out of
// the electric effects.
// The name a hazard reports itself by: its template's root when the object is a part of it.
inline const char* HazardName(const sf::GameObject& o) {
    return o.parent() ? o.parent()->name.c_str() : o.name.c_str();
}

inline bool CarriesTeleportable(const sf::GameObject& o) {
    auto* t = o.get<teleportable>();
    return t && t->enabled();
}

}  // namespace game
