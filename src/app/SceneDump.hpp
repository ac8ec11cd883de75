// The active scene's objects as JSON lines, so that a script can find a button by name and tap
// it: name, path, tag, layer, active, the screen rectangle of its collider, and its components.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/World.hpp"

namespace app {

// {"name":n,"path":p,"tag":t,"layer":l,"active":b,"rect":[x,y,w,h],"components":[k...]}: the
// rectangle in screen pixels (y down, like touches) of the object's enabled colliders as seen
// through the topmost camera that draws its layer, null when there is none to tap; the
// components and behaviours in the order they were added, by type name ("RigidBody",
// "BoxCollider", "PlayerDirection").
std::vector<nlohmann::ordered_json> SceneObjectsJson(sf::World& world);

}  // namespace app
