// A menu preview drawn from the arena itself: at load, the sprite on this object is given the
// picture of arena `MapNum` (see ArenaPicture), once per world. A row without a template keeps
// the authored art, and so does a survival row (its course is generated at run time).
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class ArenaPreview : public Behaviour {
  public:
    int32_t MapNum = 0;

    void OnLoad() override;
    static void Describe(TypeBuilder<ArenaPreview>& t) {
        t.field("MapNum", &ArenaPreview::MapNum, "the arena number drawn");
    }
};

}  // namespace game
