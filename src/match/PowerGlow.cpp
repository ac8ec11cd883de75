/*
 * Each late frame this turns the weapons' state into two drawings: four offset copies of a
 * weapon's sprite, whose alpha follows an eased level, and one world-space line per side. An event
 * only sets a flag in fired_; the frame tick uses it up when it draws that side's trail.
 * refreshWeapons has to run first, because both drawings find their weapon through glows_. In
 * trails_ and fired_ index 0 is blue and index 1 is red.
 */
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

// Only a flag is set here, so the event itself creates and changes no objects. Two power events of
// one side before its next trail update count as one restart. Other sides are ignored, as the
// arrays have just two slots.
void PowerGlow::onGameEvent(const GameEvent& e) {
    if (e.kind == EventKind::Power && (e.side == EventSide::Blue || e.side == EventSide::Red))
        fired_[e.side == EventSide::Red ? 1 : 0] = true;
}

// Drops the entries whose weapon reference has become null, then appends the weapons not yet
// listed. Both steps can move entries inside the vector, so a Glow pointer must not be kept across
// this call.
void PowerGlow::refreshWeapons() {
    // Weapons come and go with behaviours: the list is looked at again only when those change
    // (pooled weapons shown again are already in it).
    if (world().behavioursVersion() == behavioursSeen_) return;
    behavioursSeen_ = world().behavioursVersion();
    glows_.erase(
        std::remove_if(glows_.begin(), glows_.end(), [](const Glow& g) { return !g.weapon.get(); }),
        glows_.end());
    for (Behaviour* b : world().behaviours()) {
        auto* w = dynamic_cast<WeaponBase*>(b);
        if (!w) continue;
        bool known = false;
        for (const Glow& g : glows_)
            known = known || g.weapon.get() == w;
        if (known) continue;
        // The sprite may still be null at this point; makeCopies and drawGlow look it up again for
        // as long as it is.
        glows_.push_back({w, w->gameObject().get<Sprite>(), {}, {}, 0});
        makeCopies(glows_.back());
    }
}

// Gives the side's first entry whose weapon is active in the hierarchy, so hidden weapons of the
// same side are passed over, or null when there is none. The pointer leads into glows_ and holds
// until refreshWeapons next changes the list.
const PowerGlow::Glow* PowerGlow::weaponOf(bool red) const {
    for (const Glow& g : glows_)
        if (WeaponBase* w = g.weapon.get();
            w && w->PlayerOneOrTwo == red && w->gameObject().activeInHierarchy())
            return &g;
    return nullptr;
}

// The glow's four copies of the weapon's art, made hidden when the weapon is first seen (as the
// round is loaded), so that showing them later costs nothing.
void PowerGlow::makeCopies(Glow& g) {
    WeaponBase* w = g.weapon.get();
    if (w && !g.look) g.look = w->gameObject().get<Sprite>();
    const Sprite* look = w ? g.look.get() : nullptr;
    // The four copies are filled together, so the first slot tells whether they exist. Without a
    // sprite nothing is made, and drawGlow tries again later.
    if (!look || g.copies[0].get()) return;
    const Vec3 s = w->gameObject().lossyScale();
    // The copies are children of the weapon, so its scale also stretches their offsets; dividing
    // by it keeps the outline's width in world units. With glowWidth 0.12 and a scale of 2 the
    // local offset is 0.06. A mirrored weapon has a negative scale, hence fabs, and a zero scale
    // gives offset 0 instead of a division by zero.
    const float dx = s.x != 0 ? glowWidth / std::fabs(s.x) : 0;
    const float dy = s.y != 0 ? glowWidth / std::fabs(s.y) : 0;
    const Vec2 offsets[4] = {{dx, 0}, {-dx, 0}, {0, dy}, {0, -dy}};
    for (int i = 0; i < 4; ++i) {
        GameObject* c = world().createObject("Lueur", &w->gameObject());
        c->setActive(false);
        c->setLocalPosition({offsets[i].x, offsets[i].y, 0});
        auto* sprite = world().addComponent<Sprite>(c);
        sprite->art = look->art;
        // One order below the weapon's own sprite, so that just the rims stick out around it; the
        // trail goes one lower still.
        sprite->sort = {look->sort.sortingLayer, look->sort.order - 1};
        g.copies[static_cast<size_t>(i)] = c;
        g.copySprites[static_cast<size_t>(i)] = sprite;
    }
}

void PowerGlow::drawGlow(Glow& g, float dt) {
    WeaponBase* w = g.weapon.get();
    if (w && !g.look) g.look = w->gameObject().get<Sprite>();
    const Sprite* look = w ? g.look.get() : nullptr;
    if (!look || !look->art) return;
    const bool armed = w->gameObject().activeInHierarchy() && w->powerArmed();
    // Covers a share of the remaining way to 1 or 0. At 60 frames a second the share is 0.2, so
    // the level goes 0, 0.2, 0.36 and on. The limit of 1 keeps a long frame from overshooting, and
    // a dt of 0 leaves the level as it is.
    g.level += ((armed ? 1.0f : 0.0f) - g.level) * std::min(1.0f, dt * 12);
    // On short frames the easing only nears 0, so this threshold decides when the copies are
    // switched off.
    const bool shown = g.level > 0.02f;
    if (shown && !g.copies[0].get()) makeCopies(g);
    const Color base = w->PlayerOneOrTwo ? redGlow : blueGlow;
    // Swings between 0.5 and 0.9, so a full glow never quite reaches full alpha.
    const float pulse = 0.7f + 0.2f * std::sin(time_ * 9);
    for (size_t i = 0; i < g.copies.size(); ++i) {
        GameObject* c = g.copies[i].get();
        if (!c) continue;
        if (c->activeSelf() != shown) c->setActive(shown);
        Sprite* s = shown ? g.copySprites[i].get() : nullptr;
        if (!s) continue;
        // Taken over on every shown frame, so the outline follows a weapon whose art or flip
        // changes.
        s->art = look->art;
        s->color = base.withAlpha(g.level * pulse);
        s->flipX = look->flipX, s->flipY = look->flipY;
    }
}

// A pending flag restarts the side's trail from no points, even while an earlier one is still
// visible. After that each call adds the weapon's present centre and uses up dt of the time left.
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
    const Glow* g = weaponOf(red);
    WeaponBase* w = g ? g->weapon.get() : nullptr;
    const Sprite* look = w ? g->look.get() : nullptr;
    if (!look || !look->art) {
        // With no active weapon to follow, the trail ends early; the line object itself is hidden
        // by the branch above on the next call.
        t.left = 0;
        return;
    }
    // The line object is made at the side's first power attack and used again for later ones.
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
    // Runs from the tail so that each point is copied on before it is overwritten. The point count
    // has to be set first, so that the new last slot exists.
    for (int i = t.points - 1; i > 0; --i)
        line->points[static_cast<size_t>(i)] = line->points[static_cast<size_t>(i - 1)];
    line->points[0] = {centre.x, centre.y, 0};
    // Stays at 1 until the last 40 percent of the time. With trailSeconds 0.7 the fade begins at
    // 0.28 seconds left and is at one half with 0.14 left.
    const float fade = std::min(1.0f, t.left / (trailSeconds * 0.4f));
    const Color c = red ? redGlow : blueGlow;
    line->startColor = c.withAlpha(0.75f * fade);
    line->endColor = c.withAlpha(0);
    line->startWidth = trailWidth * fade;
    line->endWidth = 0.02f;
    line->sort = {look->sort.sortingLayer, look->sort.order - 2};
    // A single point makes no line, so the strip shows from the second update on.
    line->enabled = t.points >= 2;
    t.left -= dt;
}

void PowerGlow::LateFrameTick() {
    const float dt = world().clock().frameDelta;  // a pause freezes the feedback too
    time_ += dt;
    refreshWeapons();
    for (Glow& g : glows_)
        drawGlow(g, dt);
    // While time stands still, more updates would fill the line with copies of one spot and push
    // its older points out. A flag set meanwhile waits for the next moving frame.
    if (dt > 0) {
        drawTrail(false, dt);
        drawTrail(true, dt);
    }
}

// Takes the strongest level among the side's weapons, inactive ones included, as these may still
// be fading; it is 0 for a side without weapons.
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
