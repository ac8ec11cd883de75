/*
 * Drives the menu's idle motion from resting poses recorded beforehand, so no movement adds up
 * from frame to frame. Loading creates the stars, and OnStart records the fighters' poses and
 * finds the buttons with their children's scales. FrameTick then moves one shared clock on by
 * unscaled time and computes breathing and twinkling from it, while each button keeps its own ease
 * timer. That timer also holds the resting state: exactly -1 means no ease is running.
 */
#include "menus/MenuLife.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/World.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

namespace {

constexpr float kTau = 6.2831853f;

// One picture is built on first use and shared by all the stars; size and brightness vary per
// object, through its scale and its sprite's colour.
const ArtPtr& StarArt() {
    static const ArtPtr art = [] {
        auto a = std::make_shared<Art>();
        a->name = "twinkle";
        Primitive glow;
        glow.kind = Primitive::Circle;
        glow.radius = 0.5f;
        glow.color = Color(0.85f, 0.88f, 1, 0.25f);
        // Copying the glow keeps the circle shape, so only the radius and colour need setting.
        Primitive core = glow;
        core.radius = 0.22f;
        core.color = Color(1, 1, 1, 1);
        a->primitives = {glow, core};
        Tessellate(*a);
        return a;
    }();
    return art;
}

// A small fixed sequence: the same sky on every start, apart from the run's random draws.
float Scatter(uint32_t& s) {
    // The unsigned product wraps at 32 bits by design. Dropping the low 8 bits leaves 24, which a
    // float holds exactly, so the result runs from 0 up to but not including 1.
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}

// Rises from 0 at t = 0, passes 1 to reach about 1.10 near t = 0.58, and settles at exactly 1 at t
// = 1.
float EaseOutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void MenuLife::OnStart() {
    // Both lists are rebuilt from nothing, so a repeated start does not double their entries. The
    // poses read here become the resting ones, so they must be read before any animation has
    // changed them.
    breathers_.clear();
    for (auto& r : breathers)
        if (GameObject* o = r.get())
            breathers_.push_back({o, o->localPosition(), o->localScale(), o->localRotation()});
    // Every button: an object with a trigger box, drawn by its children.
    buttons_.clear();
    world().forEachObject([&](GameObject* o) {
        auto* box = o->get<BoxCollider>();
        // A trigger box without children is skipped because only the children are scaled; scaling
        // the button itself would resize its collider too.
        if (!box || !box->isTrigger() || o->children().empty()) return;
        Button b{o, {}, false, -1};
        for (GameObject* c : o->children())
            b.parts.push_back({c, c->localScale()});
        buttons_.push_back(std::move(b));
    });
}

void MenuLife::makeStars() {
    GameObject* parent = sky.get();
    // Stars that already exist are kept, so a second call adds none.
    if (!parent || stars <= 0 || !stars_.empty()) return;
    uint32_t seed = 20261224u;
    for (int i = 0; i < stars; ++i) {
        GameObject* o = world().createObject("Etoile", parent);
        // Each draw is stretched from 0..1 to -1..1 and then to the half extents. Braces evaluate
        // left to right, so x takes the first draw and y the second; adding or reordering draws
        // changes the whole sky.
        const Vec2 p = starCentre + Vec2{(Scatter(seed) * 2 - 1) * starArea.x,
                                         (Scatter(seed) * 2 - 1) * starArea.y};
        o->setPosition({p.x, p.y, 0});
        const float size = 0.18f + 0.22f * Scatter(seed);
        o->setLocalScale({size, size, 1});
        auto* s = world().addComponent<Sprite>(o);
        s->art = StarArt();
        s->sort = {1, 1};  // with the sky's stars, behind the hills
        // A parent with its own sprite overrides the default sorting, so the stars stay in that
        // sprite's layer.
        if (const auto* base = parent->get<Sprite>())
            s->sort = {base->sort.sortingLayer, base->sort.order};
        // Speed falls between 0.6 and 2 twinkles a second, and the phase anywhere in a full turn,
        // so the stars do not pulse together.
        stars_.push_back({o, 0.6f + 1.4f * Scatter(seed), kTau * Scatter(seed)});
    }
}

void MenuLife::FrameTick() {
    const float dt = world().clock().unscaledFrameDelta;
    time_ += dt;
    // Breathing (a slow swell of the chest) and a slower shift of weight, the two out of step.
    for (size_t i = 0; i < breathers_.size(); ++i) {
        const Breather& b = breathers_[i];
        GameObject* o = b.object.get();
        if (!o) continue;
        // Each fighter is shifted by 1.9 radians from the one before it, so they do not move as
        // one.
        const float phase = static_cast<float>(i) * 1.9f;
        const float breath = std::sin(kTau * 0.32f * time_ + phase);
        const float sway = std::sin(kTau * 0.11f * time_ + phase * 0.7f);
        // One breath takes about 3.1 s. The body grows up to 1.8% taller while it gets 0.6%
        // narrower, always measured from the saved scale.
        o->setLocalScale(
            {b.scale.x * (1 - 0.006f * breath), b.scale.y * (1 + 0.018f * breath), b.scale.z});
        o->setLocalRotation(b.rotation + 1.6f * sway);
        o->setLocalPosition({b.position.x + 0.12f * sway, b.position.y, b.position.z});
    }
    for (const Star& s : stars_)
        if (GameObject* o = s.object.get())
            if (auto* sprite = o->get<Sprite>()) {
                // k swings between 0 and 1, and cubing it keeps a star dim for most of its cycle
                // with short bright peaks: k = 0.5 gives an alpha of about 0.26, k = 1 gives 1.
                const float k = 0.5f + 0.5f * std::sin(s.speed * kTau * time_ + s.phase);
                sprite->color = Color::White().withAlpha(0.15f + 0.85f * k * k * k);
            }
    // Buttons ease in each time they come on screen; one after another when several do.
    int arriving = 0;
    for (Button& b : buttons_) {
        GameObject* o = b.object.get();
        if (!o) continue;
        const bool shown = o->activeInHierarchy();
        // A short cascade: the last of a page is in place within half a second.
        if (shown && !b.shown) b.time = -std::min(0.25f, 0.02f * static_cast<float>(arriving++));
        if (!shown && b.time != -1.0f) {  // gone before it was in place: at rest again
            for (const Part& p : b.parts)
                if (GameObject* c = p.object.get()) c->setLocalScale(p.scale);
            b.time = -1.0f;
        }
        b.shown = shown;
        if (b.time == -1.0f || !shown) continue;
        b.time += dt;
        // A button still waiting has t = 0, so it is already drawn at easeFrom and does not show
        // at full size before it starts.
        const float t = std::min(1.0f, std::max(0.0f, b.time / easeSeconds));
        const float k = easeFrom + (1 - easeFrom) * EaseOutBack(t);
        for (const Part& p : b.parts)
            if (GameObject* c = p.object.get())
                c->setLocalScale({p.scale.x * k, p.scale.y * k, p.scale.z});
        // The scale for t = 1 has just been written, so the children are at full size when the
        // timer goes to rest.
        if (t >= 1) b.time = -1.0f;
    }
}

// Each test counts as 0 or 1. Buttons still waiting out their cascade delay are included.
int MenuLife::easing() const {
    int n = 0;
    for (const Button& b : buttons_)
        n += b.time != -1.0f && b.shown;
    return n;
}

void MenuLife::Describe(TypeBuilder<MenuLife>& t) {
    t.field("breathers", &MenuLife::breathers, "the menu's fighters")
        .field("sky", &MenuLife::sky, "the object the twinkling stars are put under")
        .field("stars", &MenuLife::stars, "how many stars twinkle")
        .field("starArea", &MenuLife::starArea, "half extents of the starry region")
        .field("starCentre", &MenuLife::starCentre, "the centre of the starry region")
        .field("easeSeconds", &MenuLife::easeSeconds, "how long a button takes to ease in")
        .field("easeFrom", &MenuLife::easeFrom, "the size a button eases in from, of its own");
}

}  // namespace game
