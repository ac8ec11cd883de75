#include "app/RegisterGame.hpp"

#include "effects/Register.hpp"
#include "fighter/PlayerDirection.hpp"
#include "state/GameManager.hpp"

namespace app {

void RegisterGameTypes() {
    sf::TypeRegistry& r = sf::Types();
    game::RegisterStateTypes(r);
    game::RegisterEffectsTypes(r);
    game::RegisterFighterTypes(r);
}

}  // namespace app
