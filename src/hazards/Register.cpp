/*
 * One call adds the hazard behaviours to the given registry, pairing each class with a text name.
 * A new hazard needs its header included here and a line in the function.
 */
#include "hazards/Register.hpp"

#include "hazards/BlockDes.hpp"
#include "hazards/BlockRepul.hpp"
#include "hazards/Crackle.hpp"
#include "hazards/Disemblr.hpp"
#include "hazards/Electricity.hpp"
#include "hazards/FadeOut.hpp"
#include "hazards/JumpPad.hpp"
#include "hazards/PropulseurPosition.hpp"
#include "hazards/Pulse.hpp"
#include "hazards/RebondLaser.hpp"
#include "hazards/SoundOnShow.hpp"
#include "hazards/Trap.hpp"

namespace game {

void RegisterHazardTypes(TypeRegistry& r) {
    // Each string repeats its class name letter for letter, lower-case initials included, as in
    // electricity and rebondLaser.
    r.add<Trap>("Trap");
    r.add<electricity>("electricity");
    r.add<disemblr>("disemblr");
    r.add<BlockDes>("BlockDes");
    r.add<blockrepul>("blockrepul");
    r.add<rebondLaser>("rebondLaser");
    r.add<PropulseurPosition>("PropulseurPosition");
    r.add<JumpPad>("JumpPad");
    r.add<Pulse>("Pulse");
    r.add<Crackle>("Crackle");
    r.add<SoundOnShow>("SoundOnShow");
    r.add<FadeOut>("FadeOut");
}

}  // namespace game
