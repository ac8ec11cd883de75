/*
 * Adds the effect behaviours to a type registry, each under a string equal to its class name. The
 * strings are independent of the C++ names, so renaming a class here does not change the name it
 * is registered under.
 */
#include "effects/Register.hpp"

#include "effects/BombExplosion.hpp"
#include "effects/DestroyInTime.hpp"
#include "effects/Explosion.hpp"
#include "effects/Montagne.hpp"
#include "effects/TimedEffects.hpp"

namespace game {

void RegisterEffectsTypes(TypeRegistry& r) {
    r.add<DestroyInTime>("DestroyInTime");
    r.add<DestroyOnHit>("DestroyOnHit");
    r.add<appTimeOrCol>("appTimeOrCol");
    r.add<activeWhenDesactivate>("activeWhenDesactivate");
    r.add<InstantI>("InstantI");
    r.add<explosion>("explosion");
    r.add<explosionHitBox>("explosionHitBox");
    r.add<explsionActiveKnockBack>("explsionActiveKnockBack");
    r.add<BombEffector>("BombEffector");
    r.add<BombExplosion>("BombExplosion");
    r.add<TimeBomb>("TimeBomb");
    r.add<Montagne>("Montagne");
    r.add<MontagneApp>("MontagneApp");
}

}  // namespace game
