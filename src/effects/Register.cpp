#include "effects/Register.hpp"

#include "effects/DestroyInTime.hpp"

namespace game {

void RegisterEffectsTypes(TypeRegistry& r) {
    r.add<DestroyInTime>("DestroyInTime");
}

}  // namespace game
