#include "arenas/ArenaPreview.hpp"

#include <cstdio>
#include <map>

#include "arenas/ArenaPicture.hpp"
#include "engine/render/Components.hpp"

namespace game {

namespace {
// The pictures already drawn in a world (the menu is loaded again after every match).
struct Pictures : WorldExtension {
    std::map<int, ArtPtr> byArena;
};
}  // namespace

void ArenaPreview::OnLoad() {
    auto* sprite = gameObject().get<Sprite>();
    const ArenaRow* row = Catalogue::Of(world()).arena(MapNum);
    // A survival course is generated when the run starts: its template alone is only the start
    // area, so a survival row keeps its authored picture of the course.
    if (!sprite || !row || !row->built() || row->survival) return;
    Pictures& cache = world().addExtension<Pictures>();
    auto it = cache.byArena.find(MapNum);
    if (it == cache.byArena.end())
        it = cache.byArena.emplace(MapNum, DrawArenaPicture(world(), *row)).first;
    if (it->second) sprite->art = it->second;
}

}  // namespace game
