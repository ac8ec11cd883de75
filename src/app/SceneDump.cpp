/*
 * Walks the world's objects and describes each one that is not destroyed as a JSON object. The
 * cameras are gathered and sorted once, topmost first, and that order is what lets the rectangle
 * code take the first camera that draws an object's layer. World bounds are joined first and
 * projected to pixels afterwards.
 */
#include "app/SceneDump.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"

namespace app {

using json = nlohmann::ordered_json;

namespace {

// The collider's world bounds through a camera, as [x, y, w, h] in pixels; null when the
// object has no enabled collider or no camera draws its layer.
json ScreenRect(sf::World& world, sf::GameObject* o, const std::vector<sf::Camera*>& cams) {
    std::vector<sf::Collider*> colliders;
    o->getAll(colliders);
    bool any = false;
    sf::Vec2 lo, hi;
    for (sf::Collider* c : colliders) {
        sf::Vec2 a, b;
        if (!c->enabled() || !c->bounds(a, b)) continue;
        // The first box is taken as it is; joining it with the zero-filled lo and hi would stretch
        // the result to the world's origin.
        lo = any ? sf::Vec2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
        hi = any ? sf::Vec2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
        any = true;
    }
    if (!any) return nullptr;
    const sf::Camera* cam = nullptr;
    for (sf::Camera* c : cams)
        if (c->cullingMask >> o->layer() & 1u) {
            cam = c;
            break;
        }
    if (!cam) return nullptr;
    // Without input there is no screen size to ask for, so 1280 by 720 is assumed.
    sf::Vec2 screen = world.hasInput() ? world.input().screenSize() : sf::Vec2{1280, 720};
    // Projection can swap which corner is upper or left, so the smaller coordinates and absolute
    // differences are used below.
    sf::Vec2 p = cam->worldToScreen(lo, screen), q = cam->worldToScreen(hi, screen);
    auto r1 = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
    return json::array({r1(std::min(p.x, q.x)), r1(std::min(p.y, q.y)), r1(std::fabs(q.x - p.x)),
                        r1(std::fabs(q.y - p.y))});
}

}  // namespace

std::vector<json> SceneObjectsJson(sf::World& world) {
    std::vector<sf::Camera*> cams = world.findAll<sf::Camera>(false);
    // Cameras of equal depth keep the order in which they were found.
    std::stable_sort(cams.begin(), cams.end(),
                     [](sf::Camera* a, sf::Camera* b) { return a->depth > b->depth; });
    std::vector<json> out;
    world.forEachObject([&](sf::GameObject* o) {
        if (o->destroyed()) return;
        json j;
        j["name"] = o->name;
        j["path"] = o->path();
        j["tag"] = o->tag;
        j["layer"] = o->layer();
        j["active"] = o->activeInHierarchy();
        j["rect"] = o->activeInHierarchy() ? ScreenRect(world, o, cams) : json(nullptr);
        // Engine components and behaviours alike, by the type names data uses.
        json kinds = json::array();
        for (const auto& c : o->components())
            kinds.push_back(c->kindName());
        j["components"] = std::move(kinds);
        out.push_back(std::move(j));
    });
    return out;
}

}  // namespace app
