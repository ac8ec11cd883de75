/*
 * Lays the course out by moving cursors along x and putting a template at each stop. OnStart sets
 * the cursors, runs groundPiece until the ground is long enough, closes it with Fin, then runs
 * platformPiece until the three rows are full. Both go through place, which logs the piece in
 * pieces_ and creates its object under this one. Colliders are gathered into grounds_ only after
 * that, because groundAt looks nowhere else. Last, the skinad bodies are released and survival
 * bars without a survivalSystem get this object.
 */
#include "arenas/SurvivorMapGeneration.hpp"

#include "combat/Barre.hpp"
#include "combat/Skinad.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

namespace {
// Jump pads are authored lying down and stood up by a quarter turn.
constexpr float kPadTurn = 90;
}  // namespace

// The piece is recorded before the template is tried, so pieces_ holds the whole layout even where
// a template is unset or nothing could be created.
void SurvivorMapGeneration::place(const TemplateRef& t, CoursePiece::Kind kind, Vec2 at,
                                  float rotation, int row) {
    pieces_.push_back({kind, at, row});
    if (!t) return;
    GameObject* o = world().instantiate(t.name, &gameObject());
    if (!o) return;
    o->setPositionAndRotation({at.x, at.y, profond}, rotation);
}

// Takes one step of the cycle 1, 2, 3, 1. TypeObject holds the piece due now and is moved on here;
// another value would place nothing and leave the cursor where it is.
void SurvivorMapGeneration::groundPiece() {
    Random& r = world().random();
    Vec2 at{separationEntreElement, escalierHauteur};
    switch (TypeObject) {
        case 1:
            place(EscalierMonte, CoursePiece::Rising, at, 0, 0);
            TypeObject = 2;
            separationEntreElement += kPieceWidth;
            break;
        case 2:
            place(EscalierStable, CoursePiece::Flat, at, 0, 0);
            TypeObject = 3;
            // A draw of 0 leaves the flat piece bare; otherwise a pad lands up to 10 either side
            // of the piece's position.
            if (r.rangeInt(0, 5) >= 1) {
                float dx = r.rangeFloat(-10, 10);
                place(Propulseur, CoursePiece::Pad, {separationEntreElement + dx, escalierHauteur},
                      kPadTurn, 0);
            }
            separationEntreElement += kPieceWidth;
            break;
        case 3:
            place(EscalierDescend, CoursePiece::Falling, at, 0, 0);
            // The step after a falling piece is at least 30 instead of 17.66, so the next rise
            // stands further off.
            separationEntreElement += static_cast<float>(r.rangeInt(30, 59));
            TypeObject = 1;
            break;
        default:
            break;
    }
}

// TypeObject is reused here for the row draw, so after OnStart it no longer names a ground piece.
// A draw of 0, or a row already at kCourseLength, places nothing and the loop in OnStart tries
// again.
void SurvivorMapGeneration::platformPiece() {
    Random& r = world().random();
    int p = r.rangeInt(0, 2);
    TypeObject = r.rangeInt(0, 3);
    // Index 0 is only a filler that keeps row numbers and indices equal; the range check must stay
    // ahead of the dereference.
    float* cursors[] = {nullptr, &separationEntreElement1, &separationEntreElement2,
                        &separationEntreElement3};
    const float heights[] = {0, separationHauteurElement1, separationHauteurElement2,
                             separationHauteurElement3};
    if (TypeObject < 1 || TypeObject > 3) return;
    // The third row is built like the first two.
    float& cursor = *cursors[TypeObject];
    float height = heights[TypeObject];
    if (cursor >= kCourseLength) return;
    place(Plateform, CoursePiece::Platform, {cursor, height}, 0, TypeObject);
    if (p != 1) {
        float dx = r.rangeFloat(-10, 10);
        place(Propulseur, CoursePiece::Pad, {cursor + dx, height}, kPadTurn, TypeObject);
    }
    cursor += static_cast<float>(r.rangeInt(30, 69));
}

void SurvivorMapGeneration::OnStart() {
    Random& r = world().random();
    pieces_.clear();
    escalierHauteur = 1.5f;
    profond = 6.1f;
    separationEntreElement = kPieceWidth;
    separationEntreElement1 = r.rangeFloat(-10, kPieceWidth);
    // Each higher row adds half the start of the row below: with row 1 at 10, row 2 begins between
    // -5 and 22.66.
    separationEntreElement2 = r.rangeFloat(-10, kPieceWidth) + separationEntreElement1 * 0.5f;
    separationEntreElement3 = r.rangeFloat(-10, kPieceWidth) + separationEntreElement2 * 0.5f;
    separationHauteurElement1 = 15;
    separationHauteurElement2 = 30;
    separationHauteurElement3 = 45;
    if (TypeObject < 1 || TypeObject > 3) {
        // Any other kind would never end the ground pass.
        LogWarning("survival course on '" + gameObject().path() + "': TypeObject " +
                   std::to_string(TypeObject) + " is not 1, 2 or 3; starting with a rising piece");
        TypeObject = 1;
    }
    // Length alone does not end the loop: TypeObject must also be 2, which means a rising piece
    // was just placed. If a flat piece takes the cursor past 240, a falling and a rising one still
    // follow before Fin.
    while (separationEntreElement < kCourseLength || TypeObject != 2)
        groundPiece();
    place(Fin, CoursePiece::End, {separationEntreElement, escalierHauteur}, 0, 0);
    courseEnd_ = separationEntreElement + FinLength;
    while (separationEntreElement1 < kCourseLength || separationEntreElement2 < kCourseLength ||
           separationEntreElement3 < kCourseLength)
        platformPiece();
    grounds_.clear();
    for (Collider* c : gameObject().getInChildren<Collider>(true))
        if (!c->isTrigger() && tag::IsGround(c->gameObject().tag)) grounds_.push_back(c);
    SetSkinadConstraints(world(), Constraints::None);
    // The survival bars offer "Watch Video" while this run has offers left.
    for (barre* b : world().findAll<barre>(true))
        if (!b->SurvivalModeOff && !b->survivalSystem) b->survivalSystem = this;
}

// Enabled and active states are read at each call, so a surface switched off later stops counting
// without a new search.
bool SurvivorMapGeneration::groundAt(Vec2 p) const {
    for (const Ref<Collider>& r : grounds_)
        if (Collider* c = r.get();
            c && c->enabled() && c->gameObject().activeInHierarchy() && c->overlapsPoint(p))
            return true;
    return false;
}

void SurvivorMapGeneration::Describe(TypeBuilder<SurvivorMapGeneration>& t) {
    t.field("EscalierMonte", &SurvivorMapGeneration::EscalierMonte, "rising stair piece")
        .field("EscalierStable", &SurvivorMapGeneration::EscalierStable, "flat stair piece")
        .field("EscalierDescend", &SurvivorMapGeneration::EscalierDescend, "falling stair piece")
        .field("Propulseur", &SurvivorMapGeneration::Propulseur, "jump pad")
        .field("Plateform", &SurvivorMapGeneration::Plateform, "floating platform")
        .field("Fin", &SurvivorMapGeneration::Fin, "end of the course, after the last rise")
        .field("TypeObject", &SurvivorMapGeneration::TypeObject,
               "first ground piece: 1 rising, 2 flat, 3 falling")
        .field("CourseStart", &SurvivorMapGeneration::CourseStart,
               "x where the authored start area begins")
        .field("FinLength", &SurvivorMapGeneration::FinLength,
               "walkable length of the end piece past its position")
        .field("NumberReset", &SurvivorMapGeneration::NumberReset,
               "\"Watch Video\" offers left in this run");
}

}  // namespace game
