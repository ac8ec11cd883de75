/*
 * Turns the fighters' snapshot and single match events into JSON objects for printing. The objects
 * are ordered, so keys come out in the order they are assigned here, and moving an assignment
 * changes the printed line. Positions, angles, health, damage and scores are rounded on the way,
 * and nothing is kept between calls.
 */
#include "app/Report.hpp"

#include <cmath>

#include "match/GameInterface.hpp"

namespace app {

using json = nlohmann::ordered_json;

double Round4(double v) {
    // Scales up, rounds to a whole number and scales back: 1.23456 becomes 12345.6, then 12346,
    // then 1.2346. Halves round away from zero.
    return std::round(v * 10000.0) / 10000.0;
}

namespace {
json Point(sf::Vec2 p) {
    return json::array({Round4(p.x), Round4(p.y)});
}
}  // namespace

json FightersJson(sf::World& world) {
    game::FighterSnapshot all[2];
    int n = game::GameInterface(world).fighters(all);
    json out = json::array();
    for (int i = 0; i < n; ++i) {
        const game::FighterSnapshot& s = all[i];
        json f;
        f["side"] = game::EventSideName(s.side);
        // A missing head or torso leaves its keys out, while "feet" is always written, as an empty
        // array when there are none.
        if (s.hasHead) f["head"] = Point(s.head);
        if (s.hasTorso) {
            f["torso"] = Point(s.torso);
            f["torsoAngle"] = Round4(s.torsoAngle);
        }
        json feet = json::array();
        for (int k = 0; k < s.feetCount; ++k)
            feet.push_back(Point(s.feet[k]));
        f["feet"] = feet;
        f["hp"] = Round4(s.hp);
        f["colTime"] = s.colTime;
        f["shield"] = s.shield;
        out.push_back(f);
    }
    return out;
}

json EventJson(const game::GameEvent& e, const std::string& scene) {
    using namespace game;
    json j;
    j["tick"] = e.tick;
    j["scene"] = scene;
    j["event"] = EventKindName(e.kind);
    // Leaves the key out when the side is unknown, so a reader of the line must allow for its
    // absence.
    auto side = [&](const char* key, EventSide s) {
        if (s != EventSide::Unknown) j[key] = EventSideName(s);
    };
    switch (e.kind) {
        case EventKind::Hit:
            side("attacker", e.side);
            side("victim", e.victim);
            j["zone"] = HitZoneName(e.zone);
            j["damage"] = Round4(e.damage);
            break;
        case EventKind::Power:
            side("side", e.side);
            j["weapon"] = e.weapon;
            if (e.name[0]) j["ability"] = e.name;
            break;
        case EventKind::Spawn:
        case EventKind::Explosion:
        case EventKind::Paralysis:
        case EventKind::Break:
        case EventKind::Bounce:
        case EventKind::Jump:
        case EventKind::Catch:
            side("side", e.side);
            j["name"] = e.name;
            j["position"] = Point(e.position);
            break;
        case EventKind::Death:
            side("side", e.side);
            // An opponent's death tells the name, points and place; for any other side, unknown
            // included, only the cause is given.
            if (e.side == EventSide::Opponent) {
                j["name"] = e.name;
                j["points"] = e.points;
                j["position"] = Point(e.position);
            } else {
                j["by"] = EndCauseName(e.cause);
            }
            break;
        case EventKind::Revive:
            j["name"] = e.name;
            j["position"] = Point(e.position);
            break;
        case EventKind::Run:
            j["score"] = Round4(e.score);
            j["best"] = Round4(e.best);
            break;
        case EventKind::Round:
            // Does not go through the helper above, so the key is written even when the side is
            // unknown.
            j["winner"] = EventSideName(e.side);
            j["by"] = EndCauseName(e.cause);
            j["victories"] = {e.victories[0], e.victories[1]};
            break;
    }
    return j;
}

}  // namespace app
