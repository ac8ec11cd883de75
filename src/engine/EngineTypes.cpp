/*
 * Registers the engine's built-in components and two behaviours. Each component gets its type name
 * and a data key, and types that share a key also carry a kind string to tell them apart. The flag
 * is true for the colliders and joints and false for the rest.
 */
#include "engine/EngineTypes.hpp"

#include "engine/audio/Audio.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/ScreenAnchor.hpp"

namespace sf {

void RegisterEngineTypes(TypeRegistry& r) {
    r.addComponent<RigidBody>("RigidBody", "body", false);
    r.addComponent<BoxCollider>("BoxCollider", "colliders", true, "box");
    r.addComponent<CircleCollider>("CircleCollider", "colliders", true, "circle");
    r.addComponent<PolygonCollider>("PolygonCollider", "colliders", true, "polygon");
    r.addComponent<EdgeCollider>("EdgeCollider", "colliders", true, "edge");
    r.addComponent<HingeJoint>("HingeJoint", "joints", true, "hinge");
    r.addComponent<DistanceJoint>("DistanceJoint", "joints", true, "distance");
    r.addComponent<FixedJoint>("FixedJoint", "joints", true, "fixed");
    // Both fields share the "field" key, so "radial" and "area" decide which type is meant; unlike
    // colliders and joints, they pass false.
    r.addComponent<RadialField>("RadialField", "field", false, "radial");
    r.addComponent<AreaField>("AreaField", "field", false, "area");
    r.addComponent<Sprite>("Sprite", "sprite", false);
    r.addComponent<TextLabel>("TextLabel", "text", false);
    r.addComponent<LineStrip>("LineStrip", "line", false);
    r.addComponent<ParticleEmitter>("ParticleEmitter", "particles", false);
    r.addComponent<WritableTexture>("WritableTexture", "texture", false);
    r.addComponent<ScreenImage>("ScreenImage", "screenImage", false);
    r.addComponent<Camera>("Camera", "camera", false);
    r.addComponent<SoundPlayer>("SoundPlayer", "sound", false);

    // These two are added by name alone, without a data key.
    r.add<ScreenAnchor>("ScreenAnchor");
    r.add<FollowVisibility>("FollowVisibility");
}

}  // namespace sf
