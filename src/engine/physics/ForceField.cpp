/*
 * Registers force fields with the physics world while their object is active, and computes the
 * force a field exerts on a body at a given position. Registration ignores the enabled flag and
 * layer mask, which are only stored here.
 */
#include "engine/physics/ForceField.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RigidBody.hpp"

namespace sf {

ForceField::~ForceField() {
    // The physics world was handed a raw pointer, so it must be withdrawn before the field dies.
    if (owner() && world().hasPhysics()) world().physics().unregisterField(this);
}
void ForceField::onActiveChanged(bool active) {
    if (!world().hasPhysics()) return;
    if (active)
        world().physics().registerField(this);
    else
        world().physics().unregisterField(this);
}

Vec2 RadialField::forceOn(Vec2 bodyPos) const {
    // Only the direction depends on the body's position; the strength does not fall off with
    // distance.
    Vec2 d = (bodyPos - gameObject().position().xy()).normalized();
    return d * forceMagnitude;
}

Vec2 AreaField::forceOn(Vec2) const {
    float a = useGlobalAngle ? forceAngle : forceAngle + gameObject().rotation();
    // An angle of 90 and magnitude 5 give (0, 5).
    return Rotate({1, 0}, a) * forceMagnitude;
}

namespace {
template <class T>
void DescribeField(TypeBuilder<T>& t) {
    t.fieldIn("magnitude", &ForceField::forceMagnitude, -kMaxForceOrTorque, kMaxForceOrTorque,
              "newtons")
        .custom(
            "layers", [](T& f, FieldSource& s) { f.layerMask = ReadLayerMask(s); }, "layers",
            "the layers it acts on (default: all)")
        .field("enabled", &ForceField::enabled);
}
}  // namespace

void RadialField::Describe(TypeBuilder<RadialField>& t) {
    DescribeField(t);
}

void AreaField::Describe(TypeBuilder<AreaField>& t) {
    DescribeField(t);
    t.fieldIn("angle", &AreaField::forceAngle, -1e6f, 1e6f, "degrees")
        .field("globalAngle", &AreaField::useGlobalAngle, "false: relative to the object");
}

}  // namespace sf
