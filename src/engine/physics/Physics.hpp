// 2D physics over Box2D: rigid bodies, colliders, joints, force fields, layers, events.
//
// Units are world units and seconds; angles in the API are degrees (Box2D's radians stay
// inside). A collider follows its object's world scale: rescaling an object rebuilds its
// shapes. A collider on an object without a body joins the nearest ancestor's body, or a
// static body of its own when there is none.
#pragma once

#include "engine/physics/Collider.hpp"
#include "engine/physics/ForceField.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"
