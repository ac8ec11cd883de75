/*
 * Makes the Sound behaviour known to the type registry by name.
 */
#include "audio/Register.hpp"

#include "audio/Sound.hpp"

namespace game {

void RegisterAudioTypes(TypeRegistry& r) {
    r.add<Sound>("Sound");
}

}  // namespace game
