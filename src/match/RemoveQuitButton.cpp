/*
 * Checks on each frame tick and never switches its object back on; a null reference leaves it
 * shown.
 */
#include "match/RemoveQuitButton.hpp"

namespace game {

void removeQuitButton::FrameTick() {
    GameObject* watched = IndiCQuit.get();
    if (watched && !watched->activeInHierarchy()) gameObject().setActive(false);
}

void removeQuitButton::Describe(TypeBuilder<removeQuitButton>& t) {
    t.field("IndiCQuit", &removeQuitButton::IndiCQuit, "the watched object");
}

}  // namespace game
