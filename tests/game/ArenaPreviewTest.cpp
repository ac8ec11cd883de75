// Arena previews drawn from the arenas themselves: the picture is the arena seen at the
// count-down, over its row's sky, clipped to the preview; building it leaves nothing behind.
#include <gtest/gtest.h>

#include <map>

#include "GameFixture.hpp"
#include "arenas/ArenaPicture.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Components.hpp"
#include "state/Catalogue.hpp"
#include "state/Markers.hpp"

namespace game::test {
namespace {

TEST(ArenaPreview, PictureIsTheArenaOverItsSkyClippedToThePreview) {
    Game g;
    g.boot();
    sf::World& w = g.world();
    const ArenaRow* row = Catalogue::Of(w).arena(8);  // the station: trains, zones, a pool of none
    ASSERT_TRUE(row && row->built());
    size_t objects = w.liveObjectCount();
    size_t bodies = w.physics().bodies().size();
    ArenaPictureView view;
    sf::ArtPtr art = DrawArenaPicture(w, *row, view);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(w.physics().bodies().size(), bodies);  // built inactive: no body, no hook
    g.frames(1);
    EXPECT_EQ(w.liveObjectCount(), objects);  // and gone again
    const sf::Mesh& m = art->mesh;
    ASSERT_GT(m.indices.size(), 300u);
    EXPECT_EQ(m.indices.size() % 3, 0u);
    for (const sf::ArtVertex& v : m.vertices) {
        ASSERT_LE(std::fabs(v.pos.x), view.size.x / 2 + 1e-4f);
        ASSERT_LE(std::fabs(v.pos.y), view.size.y / 2 + 1e-4f);
    }
    // The first part is the sky: its top edge has the colour of the strip at the view's top.
    ASSERT_FALSE(m.parts.empty());
    float top = view.center.y + view.halfHeight;
    sf::Color want =
        sf::Lerp(row->skyStart.withAlpha(1), row->skyEnd.withAlpha(1), (40 - top) / 56);
    bool found = false;
    for (int i = 0; i < m.parts[0].indexCount; ++i) {
        const sf::ArtVertex& v = m.vertices[static_cast<size_t>(m.indices[static_cast<size_t>(i)])];
        if (v.pos.y > view.size.y / 2 - 1e-3f) {
            found = true;
            EXPECT_NEAR(v.color.r, want.r, 1e-3f);
            EXPECT_NEAR(v.color.b, want.b, 1e-3f);
        }
    }
    EXPECT_TRUE(found);
    ArenaRow unbuilt = *row;
    unbuilt.arena = {};
    EXPECT_EQ(DrawArenaPicture(w, unbuilt), nullptr);
}

TEST(ArenaPreview, MenuShowsBuiltArenasDrawnAndKeepsTheArtOfTheOthers) {
    Game g;
    g.boot();
    const Catalogue& cat = Catalogue::Of(g.world());
    // A preview gets its picture when the menu first shows it: show the arena page.
    for (game::map* m : g.world().findAll<game::map>(true))
        for (sf::GameObject* o = m->gameObject().parent(); o; o = o->parent())
            o->setActive(true);
    std::map<int, const sf::Sprite*> images;
    for (game::map* m : g.world().findAll<game::map>(true)) {
        sf::GameObject& preview = m->gameObject();
        bool shown = preview.activeSelf();
        preview.setActive(true);
        preview.setActive(shown);
        if (const sf::GameObject* img = preview.findChild("Image"))
            images[m->MapNum] = img->get<sf::Sprite>();
    }
    int drawn = 0;
    for (const ArenaRow& row : cat.arenas()) {
        SCOPED_TRACE("arena " + std::to_string(row.number));
        const sf::Sprite* s = images[row.number];
        ASSERT_TRUE(s && s->art);
        if (row.built() && !row.survival) {
            EXPECT_EQ(s->art->name, "arena picture");
            ++drawn;
        } else if (!row.built()) {
            EXPECT_EQ(s->art->name, row.preview);
        }
    }
    EXPECT_GE(drawn, 21);
    // A second visit of the menu shows the same pictures, drawn once.
    const sf::Art* first = images[5]->art.get();
    g.world().loadNow("Menu");
    const sf::Art* again = nullptr;
    for (game::map* m : g.world().findAll<game::map>(true))
        if (m->MapNum == 5) {
            for (sf::GameObject* o = &m->gameObject(); o; o = o->parent())
                o->setActive(true);
            again = m->gameObject().findChild("Image")->get<sf::Sprite>()->art.get();
        }
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace game::test
