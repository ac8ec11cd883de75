/*
 * Turns a struck part into a hit event. ReportHit finds the victim's side through FighterSide,
 * with the part's layer as fallback, takes the zone from ZoneOf and emits only when damage was
 * taken and events exist.
 */
#include "combat/HitReport.hpp"

#include "combat/CharHP.hpp"
#include "combat/UnitLife.hpp"
#include "fighter/Equilibre.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game {

EventSide FighterSide(const sf::GameObject& o, EventSide fallback) {
    // The fighter is the nearest object up the tree with a life record (a survival opponent
    // sits deep in the spawner's tree).
    const CharHP* hp = o.getInParent<CharHP>();
    if (!hp) return fallback;
    const sf::GameObject& fighter = hp->gameObject();
    // Tested before the controller, because an opponent can have a PlayerDirection too and would
    // then count as Red or Blue.
    if (fighter.get<UnitLife>()) return EventSide::Opponent;
    for (const sf::GameObject* c : fighter.children())
        if (auto* pd = c->get<PlayerDirection>())
            return pd->PlayerOneOrTwo ? EventSide::Red : EventSide::Blue;
    return fallback;
}

HitZone ZoneOf(const sf::GameObject& part) {
    const std::string& tag = part.tag;
    if (tag == "tete") return HitZone::Head;
    if (tag == "pointfaible") return HitZone::Weak;
    // Tags are tested first, so a part tagged "pointfaible" is Weak even if it has an Equilibre.
    return part.get<Equilibre>() ? HitZone::Torso : HitZone::Limb;
}

void ReportHit(const sf::World& w, EventSide attacker, const sf::GameObject& victimPart,
               float damage) {
    if (damage <= 0 || !GameEvents::Of(w)) return;
    // Matters only when the tree gives no side; a victim part on layer 20 would then count as
    // Arena.
    EventSide byLayer = victimPart.layer() == 8    ? EventSide::Blue
                        : victimPart.layer() == 11 ? EventSide::Red
                                                   : EventSide::Arena;
    EmitHit(w, attacker, FighterSide(victimPart, byLayer), ZoneOf(victimPart), damage,
            victimPart.name.c_str(), victimPart.position().xy());
}

}  // namespace game
