// The generated survival course: the order and spacing of its pieces, its platform rows, and
// that the course built from the real pieces can be walked from end to end.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.hpp"
#include "arenas/SurvivorMapGeneration.hpp"
#include "engine/physics/Physics.hpp"

namespace game::test {
namespace {

using Kind = CoursePiece::Kind;

// A generator with no templates: it records what it would place.
SurvivorMapGeneration* Generate(Sandbox& s, int typeObject) {
    sf::GameObject* o = s.object("Course");
    o->setActive(false);
    auto* g = s.world().addBehaviour<SurvivorMapGeneration>(o);
    g->TypeObject = typeObject;
    o->setActive(true);
    s.world().runStarts();
    return g;
}

std::vector<CoursePiece> Ground(const SurvivorMapGeneration& g) {
    std::vector<CoursePiece> out;
    for (const CoursePiece& p : g.pieces())
        if (p.kind == Kind::Rising || p.kind == Kind::Flat || p.kind == Kind::Falling)
            out.push_back(p);
    return out;
}

TEST(SurvivalCourse, GroundRisesRunsFallsAndEndsRightAfterTheRiseThatReaches240) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Sandbox s(seed);
        SurvivorMapGeneration* g = Generate(s, 1);
        std::vector<CoursePiece> ground = Ground(*g);
        ASSERT_GE(ground.size(), 4u);
        EXPECT_EQ(ground[0].kind, Kind::Rising);
        EXPECT_NEAR(ground[0].at.x, 17.66f, 1e-4f);
        EXPECT_EQ(ground[1].kind, Kind::Flat);
        EXPECT_NEAR(ground[1].at.x, 35.32f, 1e-4f);
        EXPECT_EQ(ground[2].kind, Kind::Falling);
        EXPECT_NEAR(ground[2].at.x, 52.98f, 1e-4f);
        for (size_t i = 0; i < ground.size(); ++i) {
            EXPECT_FLOAT_EQ(ground[i].at.y, 1.5f);
            EXPECT_EQ(ground[i].kind, static_cast<Kind>(Kind::Rising + i % 3));
            if (i == 0) continue;
            float step = ground[i].at.x - ground[i - 1].at.x;
            if (ground[i - 1].kind == Kind::Falling) {
                // A whole number of units of valley between a fall and the next rise.
                EXPECT_NEAR(step, std::round(step), 1e-3f);
                EXPECT_GE(std::round(step), 30);
                EXPECT_LE(std::round(step), 59);
            } else {
                EXPECT_NEAR(step, 17.66f, 1e-3f);
            }
        }
        // The last piece is a rise that brought the cursor to 240 or beyond; the rise before
        // it did not.
        const CoursePiece& last = ground.back();
        EXPECT_EQ(last.kind, Kind::Rising);
        EXPECT_GE(last.at.x + 17.66f, 240);
        const CoursePiece& riseBefore = ground[ground.size() - 4];
        EXPECT_EQ(riseBefore.kind, Kind::Rising);
        EXPECT_LT(riseBefore.at.x + 17.66f, 240);
        EXPECT_NEAR(g->courseEnd(), last.at.x + 17.66f + g->FinLength, 1e-3f);
    }
}

TEST(SurvivalCourse, PadsSitNearFlatPiecesAndPlatformRowsFillTo240) {
    int flats = 0, groundPads = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Sandbox s(seed);
        SurvivorMapGeneration* g = Generate(s, 1);
        const std::vector<CoursePiece>& all = g->pieces();
        float lastX[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
        float rowHeight[4] = {1.5f, 15, 30, 45};
        for (size_t i = 0; i < all.size(); ++i) {
            const CoursePiece& p = all[i];
            if (p.kind == Kind::Flat) ++flats;
            if (p.kind == Kind::Pad) {
                // A pad follows the piece it stands on, within 10 units of it.
                ASSERT_GT(i, 0u);
                const CoursePiece& on = all[i - 1];
                EXPECT_EQ(on.kind, p.row == 0 ? Kind::Flat : Kind::Platform);
                EXPECT_EQ(on.row, p.row);
                EXPECT_LE(std::fabs(p.at.x - on.at.x), 10.0f);
                EXPECT_FLOAT_EQ(p.at.y, rowHeight[p.row]);
                if (p.row == 0) ++groundPads;
            }
            if (p.kind == Kind::Platform) {
                ASSERT_GE(p.row, 1);
                ASSERT_LE(p.row, 3);
                EXPECT_FLOAT_EQ(p.at.y, rowHeight[p.row]);
                EXPECT_LT(p.at.x, 240);
                if (lastX[p.row] > -1e8f) {
                    float gap = std::round(p.at.x - lastX[p.row]);
                    EXPECT_GE(gap, 30);
                    EXPECT_LE(gap, 69);
                }
                lastX[p.row] = p.at.x;
            }
        }
        for (int row = 1; row <= 3; ++row)
            EXPECT_GT(lastX[row], 240 - 70) << "row " << row << " stops short of 240";
        EXPECT_GE(g->separationEntreElement1, 240);
        EXPECT_GE(g->separationEntreElement2, 240);
        EXPECT_GE(g->separationEntreElement3, 240);
    }
    // Five flat pieces in six carry a pad.
    EXPECT_NEAR(static_cast<double>(groundPads) / flats, 5.0 / 6.0, 0.12);
}

TEST(SurvivalCourse, OtherStartKindsAndABadKind) {
    struct Case {
        int type;
        Kind first;
    };
    for (Case c : {Case{2, Kind::Flat}, Case{3, Kind::Falling}, Case{0, Kind::Rising},
                   Case{7, Kind::Rising}}) {
        SCOPED_TRACE("TypeObject " + std::to_string(c.type));
        Sandbox s(3);
        SurvivorMapGeneration* g = Generate(s, c.type);
        std::vector<CoursePiece> ground = Ground(*g);
        ASSERT_FALSE(ground.empty());
        EXPECT_EQ(ground.front().kind, c.first);
        EXPECT_NEAR(ground.front().at.x, 17.66f, 1e-4f);
        EXPECT_EQ(ground.back().kind, Kind::Rising);
    }
}

// Whether solid ground (not a trigger) covers a world point.
bool Solid(sf::World& w, sf::Vec2 p) {
    sf::Collider* c = w.physics().overlapPoint(p, 1u << 10);
    return c && !c->isTrigger();
}

// The built course of both survival arenas, over 200 seeds: from the wall at its start to
// the wall at its end there is ground under every step, and no step up or down is a cliff;
// a fighter walks the whole course without a jump (the jump pads and platforms are ways up,
// never the only way on); walls and a ceiling close it.
TEST(SurvivalCourse, EveryBuiltCourseCanBeWalkedFromEndToEnd) {
    Sandbox s;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        const char* arena = seed % 2 ? "arena_survival_1" : "arena_survival_2";
        SCOPED_TRACE(std::string(arena) + " seed " + std::to_string(seed));
        s.world().random().reseed(seed);
        sf::GameObject* root = s.world().instantiate(arena);
        s.world().runStarts();
        auto* g = root->get<SurvivorMapGeneration>();
        ASSERT_NE(g, nullptr);
        float previous = 0;
        bool first = true;
        for (float x = g->courseStart() + 0.5f; x < g->courseEnd(); x += 1) {
            // The surface at x, found by halving between solid and open ground.
            float lo = -1.2f, hi = 6.5f;
            ASSERT_TRUE(Solid(s.world(), {x, lo})) << "a hole at x = " << x;
            ASSERT_FALSE(Solid(s.world(), {x, hi})) << "a wall at x = " << x;
            while (hi - lo > 0.02f) {
                float mid = (lo + hi) / 2;
                (Solid(s.world(), {x, mid}) ? lo : hi) = mid;
            }
            if (!first) {
                EXPECT_LE(std::fabs(lo - previous), 0.6f) << "a cliff at x = " << x;
            }
            previous = lo;
            first = false;
        }
        // Walls close both ends up to the ceiling: nothing leaves the course, gravity or not.
        for (float y : {20.0f, 80.0f}) {
            EXPECT_TRUE(Solid(s.world(), {g->courseStart() - 1, y}));
            EXPECT_TRUE(Solid(s.world(), {g->courseEnd() + 2, y}));
        }
        for (float x = g->courseStart(); x < g->courseEnd(); x += 25)
            EXPECT_TRUE(Solid(s.world(), {x, 92})) << "no ceiling at x = " << x;
        s.world().destroy(root);
        s.world().endOfFrame();
    }
}

}  // namespace
}  // namespace game::test
