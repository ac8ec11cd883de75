/*
 * Turns game events into a camera shake and white flashes, split over three moments. The event
 * handler runs inside the tick and just queues flash requests and sets the shake going; FrameTick
 * starts the queued flashes and runs the timers down; LateFrameTick writes the shake into the
 * camera's drawOffset. Flashes use a fixed pool of eight slots whose objects move from one struck
 * part to the next. Listening to events follows enable and disable.
 */
#include "match/HitFeedback.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

void HitFeedback::OnStart() {
    if (!camera)
        if (GameObject* o = Find("Main Camera")) camera = o->get<Camera>();
    // The flashes are made now, hidden, and moved onto the struck part when shown; every part
    // that can be struck has room for one more child: a hit shows without allocating.
    world().forEachObject([](GameObject* o) {
        if (o->get<Collider>() && o->get<Sprite>())
            o->reserve(o->children().size() + 1, o->components().size());
    });
    for (Flash& f : flashes_) {
        if (f.object.get()) continue;
        GameObject* o = world().createObject("Eclair", &gameObject());
        o->setActive(false);
        world().addComponent<Sprite>(o);
        f.object = o;
    }
}

void HitFeedback::OnEnable() {
    GameEvents::Subscribe(world(), this);
}

void HitFeedback::OnDisable() {
    GameEvents::Unsubscribe(world(), this);
    // A shake cut short by disabling would otherwise leave the picture displaced.
    if (Camera* c = camera.get()) c->drawOffset = {};
}

void HitFeedback::onGameEvent(const GameEvent& e) {
    // Called inside the tick: remember, draw later.
    float strength = 0;
    if (e.kind == EventKind::Explosion) {
        strength = 1;
    } else if (e.kind == EventKind::Hit && e.damage >= heavyDamage) {
        // Half a life or more gives full strength: 0.2 damage gives 0.4, 0.5 gives 1.
        strength = std::min(1.0f, e.damage / 0.5f);
        // A full queue or an unnamed part costs the hit its flash but not its shake.
        if (requestCount_ < requests_.size() && e.name[0]) {
            Request& r = requests_[requestCount_++];
            // Copies the whole fixed-size buffer. startFlash() compares it as a C string, so the
            // event's name must end with a zero inside it.
            std::memcpy(r.part, e.name, sizeof r.part);
            r.position = e.position;
        }
    }
    if (strength > 0) {
        const float s = std::max(0.4f, strength) * shakePixels;
        // A weaker hit during a shake keeps the stronger amplitude but restarts the time: after an
        // explosion at 5 pixels, a 0.2 hit (2 pixels) leaves 5 and sets the full duration again.
        if (shakeLeft_ <= 0 || s >= shakeStrength_) shakeStrength_ = s;
        shakeLeft_ = shakeSeconds;
    }
}

void HitFeedback::startFlash(const Request& r) {
    // The struck part: the object of that name nearest to where the hit was.
    GameObject* part = nullptr;
    float best = 9;  // squared units: a few units away at most
    world().forEachObject([&](GameObject* o) {
        if (!o->activeInHierarchy() || o->name != r.part || !o->get<Sprite>()) return;
        float d = (o->position().xy() - r.position).sqrMagnitude();
        if (d < best) best = d, part = o;
    });
    const Sprite* look = part ? part->get<Sprite>() : nullptr;
    if (!look || !look->art) return;
    // A part already flashing reuses its slot, so a second hit restarts that flash instead of
    // stacking another. Otherwise the first finished slot is taken; with all eight busy the flash
    // is dropped.
    Flash* slot = nullptr;
    for (Flash& f : flashes_)
        if (f.part.get() == part) slot = &f;
    for (Flash& f : flashes_)
        if (!slot && f.left <= 0) slot = &f;
    if (!slot) return;
    GameObject* o = slot->object.get();
    if (o && o->parent() != part) {
        o->setActive(false);
        o->setParent(part, false);
    } else if (!o) {
        // The slot's object hangs under the last part it covered and can be gone along with it, so
        // a new one is made.
        o = world().createObject("Eclair", part);
        world().addComponent<Sprite>(o);
    }
    auto* s = o->get<Sprite>();
    s->art = look->art;
    s->flipX = look->flipX, s->flipY = look->flipY;
    s->sort = look->sort;
    s->color = Color::White().withAlpha(flashAlpha);
    o->setActive(true);
    slot->object = o;
    slot->part = part;
    slot->left = flashSeconds;
}

void HitFeedback::FrameTick() {
    // Started before the countdown below, so a new flash already loses this frame's time.
    for (size_t i = 0; i < requestCount_; ++i)
        startFlash(requests_[i]);
    requestCount_ = 0;
    const float dt = world().clock().frameDelta;  // a pause freezes the feedback too
    for (Flash& f : flashes_) {
        if (f.left <= 0) continue;
        f.left -= dt;
        GameObject* o = f.object.get();
        if (!o) continue;
        if (f.left <= 0) {
            o->setActive(false);
        } else if (auto* s = o->get<Sprite>()) {
            // Fades in a straight line: with 0.06 of 0.12 seconds left, the opacity is 0.85 * 0.5
            // = 0.425.
            s->color = s->color.withAlpha(flashAlpha * f.left / flashSeconds);
        }
    }
    if (shakeLeft_ > 0) {
        shakeLeft_ -= dt;
        shakeTime_ += dt;
    }
}

void HitFeedback::LateFrameTick() {
    Camera* cam = camera.get();
    if (!cam) return;
    if (shakeLeft_ <= 0 || world().clock().frameDelta <= 0) {  // still, or paused
        cam->drawOffset = {};
        return;
    }
    const Vec2 screen = world().hasInput() ? world().input().screenSize() : Vec2{1280, 720};
    const float ppu = cam->pixelsPerUnit(screen);
    // The shake dies down linearly: 5 pixels with half the time left gives 2.5, which at 100
    // pixels per unit is at most 0.025 units on each axis. A zero scale gives no offset rather
    // than a division by zero.
    const float fade = shakeLeft_ / shakeSeconds;
    const float px = shakeStrength_ * fade;
    // Two unrelated quick wobbles, never the run's random draws.
    const Vec2 wobble{std::sin(shakeTime_ * 83.0f), std::cos(shakeTime_ * 61.0f)};
    cam->drawOffset = ppu > 0 ? wobble * (px / ppu) : Vec2{};
}

int HitFeedback::flashesShown() const {
    int n = 0;
    for (const Flash& f : flashes_)
        if (f.left > 0 && f.object.get() && f.object.get()->activeInHierarchy()) ++n;
    return n;
}

void HitFeedback::Describe(TypeBuilder<HitFeedback>& t) {
    t.field("camera", &HitFeedback::camera, "the camera whose drawing shakes")
        .field("heavyDamage", &HitFeedback::heavyDamage,
               "hits that take at least this much life (1 is a full life) shake and flash")
        .field("shakePixels", &HitFeedback::shakePixels, "the strongest shake, screen pixels")
        .field("shakeSeconds", &HitFeedback::shakeSeconds, "how long a shake lasts")
        .field("flashSeconds", &HitFeedback::flashSeconds, "how long a flash lasts")
        .field("flashAlpha", &HitFeedback::flashAlpha, "the flash's opacity as it starts");
}

}  // namespace game
