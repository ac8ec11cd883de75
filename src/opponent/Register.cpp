/*
 * Binds each opponent behaviour class to the name by which the type registry knows it.
 */
#include "opponent/Register.hpp"

#include "opponent/AiDirection.hpp"
#include "opponent/AiManaj.hpp"
#include "opponent/EloigneAI.hpp"

namespace game {

void RegisterOpponentTypes(sf::TypeRegistry& r) {
    r.add<AiDirection>("AiDirection");
    r.add<AiManaj>("AiManaj");
    r.add<EloigneAI>("EloigneAI");
}

}  // namespace game
