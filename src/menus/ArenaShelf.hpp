// The arena chooser's previews, made at load from the arena catalogue: one preview per row
// (template menu_arena_preview) with its `map` marker, a lock on an arena not built yet.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class ArenaShelf : public Behaviour {
  public:
    Ref<GameObject> into;  // the previews' parent
    TemplateRef preview;

    void OnLoad() override;
    static void Describe(TypeBuilder<ArenaShelf>& t) {
        t.field("into", &ArenaShelf::into, "the previews' parent")
            .field("preview", &ArenaShelf::preview, "template of one arena preview");
    }
};

}  // namespace game
