/*
 * Adds the menu's behaviour classes to the type registry, each under a string equal to its class
 * name, including its letter case and spelling.
 */
#include "menus/Register.hpp"

#include "menus/ArenaShelf.hpp"
#include "menus/BestScoreLabel.hpp"
#include "menus/ButtonPress.hpp"
#include "menus/MenuLife.hpp"
#include "menus/MenuManager.hpp"
#include "menus/MenuMarkers.hpp"
#include "menus/ParamManager.hpp"
#include "menus/TransisionScene.hpp"
#include "menus/TransitionInScene.hpp"
#include "menus/ViewFit.hpp"
#include "menus/WeaponShelf.hpp"

namespace game {

void RegisterMenuTypes(TypeRegistry& r) {
    r.add<MenuManager>("MenuManager");
    r.add<ParamManager>("ParamManager");
    // This overlay serves page changes, the next one scene changes. The names differ by little, so
    // take care not to swap them.
    r.add<transitionInScene>("transitionInScene");
    r.add<TransisionScene>("TransisionScene");
    r.add<ComingSoon>("ComingSoon");
    r.add<BestScoreLabel>("BestScoreLabel");
    r.add<ButtonPress>("ButtonPress");
    r.add<ViewFit>("ViewFit");
    r.add<WeaponShelf>("WeaponShelf");
    r.add<ArenaShelf>("ArenaShelf");
    r.add<MenuLife>("MenuLife");
}

}  // namespace game
