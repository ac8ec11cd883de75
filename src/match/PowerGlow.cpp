#include "match/PowerGlow.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "weapons/WeaponBase.hpp"

namespace game {

void PowerGlow::OnEnable() {
    GameEvents::Subscribe(world(), this);
    glows_.reserve(8);
}

void PowerGlow::OnDisable() {
    GameEvents::Unsubscribe(world(), this);
}

void PowerGlow::onGameEvent(const GameEvent& e) {
    if (e.kind == EventKind::Power && (e.side == EventSide::Blue || e.side == EventSide::Red))
        fired_[e.side == EventSide::Red ? 1 : 0] = true;
}

void PowerGlow::refreshWeapons() {
    glows_.erase(
        std::remove_if(glows_.begin(), glows_.end(), [](const Glow& g) { return !g.weapon.get(); }),
        glows_.end());
    world().forEachObject([&](GameObject* o) {
        auto* w = o->activeInHierarchy() ? o->get<WeaponBase>() : nullptr;
        if (!w) return;
        for (const Glow& g : glows_)
            if (g.weapon.get() == w) return;
        glows_.push_back({w, {}, 0});
    });
}

WeaponBase* PowerGlow::weaponOf(bool red) const {
    for (const Glow& g : glows_)
        if (WeaponBase* w = g.weapon.get();
            w && w->PlayerOneOrTwo == red && w->gameObject().activeInHierarchy())
            return w;
    return nullptr;
}

void PowerGlow::drawGlow(Glow& g, float dt) {
    WeaponBase* w = g.weapon.get();
    const Sprite* look = w ? w->gameObject().get<Sprite>() : nullptr;
    if (!look || !look->art) return;
    const bool armed = w->gameObject().activeInHierarchy() && w->powerArmed();
    g.level += ((armed ? 1.0f : 0.0f) - g.level) * std::min(1.0f, dt * 12);
    const bool shown = g.level > 0.02f;
    if (shown && !g.copies[0].get()) {
        const Vec3 s = w->gameObject().lossyScale();
        const float dx = s.x != 0 ? glowWidth / std::fabs(s.x) : 0;
        const float dy = s.y != 0 ? glowWidth / std::fabs(s.y) : 0;
        const Vec2 offsets[4] = {{dx, 0}, {-dx, 0}, {0, dy}, {0, -dy}};
        for (int i = 0; i < 4; ++i) {
            GameObject* c = world().createObject("Lueur", &w->gameObject());
            c->setLocalPosition({offsets[i].x, offsets[i].y, 0});
            auto* sprite = world().addComponent<Sprite>(c);
            sprite->art = look->art;
            sprite->sort = {look->sort.sortingLayer, look->sort.order - 1};
            g.copies[static_cast<size_t>(i)] = c;
        }
    }
    const Color base = w->PlayerOneOrTwo ? redGlow : blueGlow;
    const float pulse = 0.7f + 0.2f * std::sin(time_ * 9);
    for (auto& r : g.copies) {
        GameObject* c = r.get();
        if (!c) continue;
        if (c->activeSelf() != shown) c->setActive(shown);
        if (!shown) continue;
        auto* s = c->get<Sprite>();
        s->color = base.withAlpha(g.level * pulse);
        s->flipX = look->flipX, s->flipY = look->flipY;
    }
}

void PowerGlow::drawTrail(bool red, float dt) {
    Trail& t = trails_[red ? 1 : 0];
    if (fired_[red ? 1 : 0]) {
        fired_[red ? 1 : 0] = false;
        t.left = trailSeconds;
        t.points = 0;
    }
    GameObject* o = t.object.get();
    if (t.left <= 0) {
        if (o && o->activeSelf()) o->setActive(false);
        return;
    }
    WeaponBase* w = weaponOf(red);
    const Sprite* look = w ? w->gameObject().get<Sprite>() : nullptr;
    if (!look || !look->art) {
        t.left = 0;
        return;
    }
    if (!o) {
        o = world().createObject(red ? "Trainee rouge" : "Trainee bleue");
        auto* line = world().addComponent<LineStrip>(o);
        line->useWorldSpace = true;
        t.object = o;
    }
    if (!o->activeSelf()) o->setActive(true);
    auto* line = o->get<LineStrip>();
    const Mesh& m = look->art->mesh;
    const Vec2 centre = w->gameObject().worldPose().apply((m.boundsMin + m.boundsMax) / 2);
    // Newest point first; the older ones move down the line.
    t.points = std::min(t.points + 1, kTrailPoints);
    line->setPointCount(t.points);
    for (int i = t.points - 1; i > 0; --i)
        line->points[static_cast<size_t>(i)] = line->points[static_cast<size_t>(i - 1)];
    line->points[0] = {centre.x, centre.y, 0};
    const float fade = std::min(1.0f, t.left / (trailSeconds * 0.4f));
    const Color c = red ? redGlow : blueGlow;
    line->startColor = c.withAlpha(0.75f * fade);
    line->endColor = c.withAlpha(0);
    line->startWidth = trailWidth * fade;
    line->endWidth = 0.02f;
    line->sort = {look->sort.sortingLayer, look->sort.order - 2};
    line->enabled = t.points >= 2;
    t.left -= dt;
}

void PowerGlow::LateFrameTick() {
    const float dt = world().clock().frameDelta;  // a pause freezes the feedback too
    time_ += dt;
    if (--framesToRefresh_ <= 0) {
        refreshWeapons();
        framesToRefresh_ = 15;
    }
    for (Glow& g : glows_)
        drawGlow(g, dt);
    if (dt > 0) {
        drawTrail(false, dt);
        drawTrail(true, dt);
    }
}

float PowerGlow::glowOf(bool red) const {
    float level = 0;
    for (const Glow& g : glows_)
        if (WeaponBase* w = g.weapon.get(); w && w->PlayerOneOrTwo == red)
            level = std::max(level, g.level);
    return level;
}

bool PowerGlow::trailShown(bool red) const {
    const GameObject* o = trails_[red ? 1 : 0].object.get();
    const auto* line = o ? o->get<LineStrip>() : nullptr;
    return o && o->activeInHierarchy() && line && line->enabled;
}

void PowerGlow::Describe(TypeBuilder<PowerGlow>& t) {
    t.field("blueGlow", &PowerGlow::blueGlow, "the blue side's glow and trail colour")
        .field("redGlow", &PowerGlow::redGlow, "the red side's glow and trail colour")
        .field("glowWidth", &PowerGlow::glowWidth, "the glow around the weapon, world units")
        .field("trailSeconds", &PowerGlow::trailSeconds, "how long a power attack's trail lasts")
        .field("trailWidth", &PowerGlow::trailWidth,
               "the trail's width at the weapon, world units");
}

}  // namespace game
