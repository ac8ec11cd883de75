#include "app/Report.hpp"

#include <algorithm>
#include <cmath>

#include "fighter/Pied.hpp"
#include "fighter/PlayerDirection.hpp"

namespace app {

using json = nlohmann::ordered_json;

double Round4(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

namespace {
json Point(sf::Vec2 p) {
    return json::array({Round4(p.x), Round4(p.y)});
}
}  // namespace

json FightersJson(sf::World& world) {
    std::vector<game::PlayerDirection*> all = world.findAll<game::PlayerDirection>(false);
    std::stable_sort(all.begin(), all.end(),
                     [](game::PlayerDirection* a, game::PlayerDirection* b) {
                         return !a->PlayerOneOrTwo && b->PlayerOneOrTwo;
                     });
    json out = json::array();
    for (game::PlayerDirection* p : all) {
        if (!p->IsHuman && !p->AiMaster) continue;
        json f;
        f["side"] = p->PlayerOneOrTwo ? "red" : "blue";
        if (sf::RigidBody* h = p->tete.get()) f["head"] = Point(h->position());
        if (sf::RigidBody* t = p->corpsR.get()) {
            f["torso"] = Point(t->position());
            f["torsoAngle"] = Round4(sf::WrapDeg(t->rotation()));
        }
        json feet = json::array();
        for (auto& pied : p->pieds)
            if (game::Pied* pd = pied.get())
                if (auto* rb = pd->gameObject().get<sf::RigidBody>())
                    feet.push_back(Point(rb->position()));
        f["feet"] = feet;
        f["hp"] = 1.0;
        f["colTime"] = p->ColTime;
        sf::GameObject* shield = p->Shield.get();
        f["shield"] = shield != nullptr && shield->activeInHierarchy();
        out.push_back(f);
    }
    return out;
}

}  // namespace app
