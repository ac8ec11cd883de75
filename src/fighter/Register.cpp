/*
 * Adds the fighter's behaviours to the type registry under text names, in one call that takes the
 * registry from outside and keeps no state.
 */
#include "fighter/Register.hpp"

#include "fighter/BouclierAbility.hpp"
#include "fighter/Camera.hpp"
#include "fighter/ColideResetJump.hpp"
#include "fighter/Equilibre.hpp"
#include "fighter/FighterMarkers.hpp"
#include "fighter/Jambe.hpp"
#include "fighter/JoystickTouchController.hpp"
#include "fighter/Pied.hpp"
#include "fighter/PlayerDirection.hpp"

namespace game {

// Each string repeats its class name letter for letter, including the spelling `Contoller`.
// Renaming a class leaves the registered name as it was until the string is changed too.
void RegisterFighterTypes(TypeRegistry& r) {
    r.add<LeftJoystick>("LeftJoystick");
    r.add<RightJoystick>("RightJoystick");
    r.add<DualJoystickTouchContoller>("DualJoystickTouchContoller");
    r.add<RightJoystickTouchContoller>("RightJoystickTouchContoller");
    r.add<PlayerDirection>("PlayerDirection");
    r.add<BouclierAbility>("BouclierAbility");
    r.add<Equilibre>("Equilibre");
    r.add<Pied>("Pied");
    r.add<Jambe>("Jambe");
    r.add<ColideResetJump>("ColideResetJump");
    r.add<Human>("Human");
    r.add<Articulation>("Articulation");
    r.add<ColAlg>("ColAlg");
    r.add<cameraDualJoystick>("cameraDualJoystick");
    r.add<camerafollow>("camerafollow");
    r.add<DistanceCorrection>("DistanceCorrection");
}

}  // namespace game
