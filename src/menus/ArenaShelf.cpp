/*
 * Turns the rows of the world's arena catalogue into instances of one preview template, each given
 * its row's values and placed under a common parent. With the template or the parent unset it
 * makes nothing.
 */
#include "menus/ArenaShelf.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "state/Catalogue.hpp"

namespace game {

void ArenaShelf::OnLoad() {
    if (!preview || !into) return;
    // A random row is never locked, even when built() is false for it.
    for (const ArenaRow& row : Catalogue::Of(world()).arenas())
        world().instantiate(preview.name, into.get(),
                            {{"name", "Map " + std::to_string(row.number)},
                             {"number", row.number},
                             {"art", row.preview},
                             {"title", row.title},
                             {"locked", !row.random && !row.built()},
                             {"survival", row.survival}});
}

}  // namespace game
