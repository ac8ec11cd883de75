/*
 * An overlap launches a whole figure and sets off two timers that run down elsewhere. The physics
 * tick counts down recent_, which stops the figure's other parts from launching it again, and the
 * frame tick fades flash_, which only affects the face's colour.
 */
#include "hazards/JumpPad.hpp"

#include "combat/HitReport.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "hazards/FigureParts.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void JumpPad::OnStart() {
    if (!source)
        if (GameObject* o = Find("SoundEffect")) source = o->get<SoundPlayer>();
    pad_ = gameObject().getInParent<RigidBody>();
    // The unlit colour is kept because FrameTick overwrites the sprite's colour and has to find
    // its way back.
    if (Sprite* f = Face.get()) faceBase_ = f->color;
}

void JumpPad::PhysicsTick() {
    // Clearing the figure frees the slot and lets that figure be launched again.
    for (Recent& r : recent_)
        if (r.ticks > 0 && --r.ticks == 0) r.figure = nullptr;
    // Zeroing both velocities each tick cancels what gravity or a collision gave the pad.
    if (pad_ && pad_->type() == BodyType::Dynamic) {
        pad_->setVelocity({0, 0});
        pad_->setAngularVelocity(0);
    }
}

void JumpPad::OverlapBegin(const Overlap& o) {
    int l = o.otherLayer();
    if (!o.other || !layer::IsFighterBody(l)) return;
    GameObject* figure = o.other->parent();
    if (!figure) return;
    Recent* slot = nullptr;
    for (Recent& r : recent_) {
        // Each body part brings its own overlap; the first one launches the figure and the others
        // stop here.
        if (r.figure.get() == figure) return;
        if (!slot && !r.figure.get()) slot = &r;
    }
    if (slot) {
        slot->figure = figure;
        slot->ticks = rearm;
    }
    Vec2 dir = gameObject().up();
    auto launch = [&](RigidBody& rb) {
        if (rb.type() != BodyType::Dynamic || rb.constraints() == Constraints::FreezeAll) return;
        Vec2 v = rb.velocity();
        // Only the part of the velocity along dir is topped up: at speed 16, a body moving at 5
        // along it gains 11. Sideways motion is kept, and a faster body is not slowed.
        float along = Dot(v, dir);
        if (along < speed) rb.setVelocity(v + dir * (speed - along));
    };
    ForEachInTree<RigidBody>(*figure, launch);
    if (SoundPlayer* s = source.get()) s->playOneShot(LaunchSound, 1);
    flash_ = 1;
    EmitHazard(world(), EventKind::Jump, FighterSide(*o.other, EventSide::Arena),
               HazardName(gameObject()), gameObject().position().xy());
}

void JumpPad::FrameTick() {
    Sprite* f = Face.get();
    if (!f || flash_ <= 0) return;
    flash_ -= world().clock().frameDelta * 3;
    // Clamping makes the last write exactly faceBase_, about a third of a second after the launch.
    if (flash_ < 0) flash_ = 0;
    auto mix = [&](float a, float b) { return a + (b - a) * flash_; };
    f->color = Color(mix(faceBase_.r, FaceLit.r), mix(faceBase_.g, FaceLit.g),
                     mix(faceBase_.b, FaceLit.b), mix(faceBase_.a, FaceLit.a));
}

void JumpPad::Describe(TypeBuilder<JumpPad>& t) {
    t.field("speed", &JumpPad::speed, "launch speed along the zone's up axis, units per second")
        .field("rearm", &JumpPad::rearm, "ticks before the same figure can be thrown again")
        .field("Face", &JumpPad::Face, "sprite that lights up at each launch")
        .field("FaceLit", &JumpPad::FaceLit, "colour of the lit face")
        .field("source", &JumpPad::source)
        .field("LaunchSound", &JumpPad::LaunchSound, "sound of a launch");
}

}  // namespace game
