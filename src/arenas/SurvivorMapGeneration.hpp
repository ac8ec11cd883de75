// Builds the survival course once, at start: a ground of rising, flat and falling stair pieces
// with jump pads on the flat ones, and three rows of floating platforms with jump pads above
// it. It also counts the "Watch Video" offers left in the run.
#pragma once

#include <vector>

#include "combat/RunOffers.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/physics/Physics.hpp"

namespace game {

using namespace sf;

// One piece the generator placed, in the order it placed them.
struct CoursePiece {
    enum Kind { Rising, Flat, Falling, Pad, Platform, End };
    Kind kind = Flat;
    Vec2 at;      // where the piece's template was put
    int row = 0;  // platforms and their pads: row 1..3; ground pieces and pads: 0
};

class SurvivorMapGeneration : public Behaviour, public RunOffers {
  public:
    static constexpr float kPieceWidth = 17.66f;
    static constexpr float kCourseLength = 240;

    TemplateRef EscalierMonte, EscalierStable, EscalierDescend;
    TemplateRef Propulseur;
    TemplateRef Plateform;
    // Closes the course after its last rising piece (placed at the ground cursor).
    TemplateRef Fin;
    int32_t TypeObject = 1;  // next ground piece: 1 rising, 2 flat, 3 falling
    float separationEntreElement = 0;
    float separationEntreElement1 = 0, separationEntreElement2 = 0, separationEntreElement3 = 0;
    float separationHauteurElement1 = 0, separationHauteurElement2 = 0,
          separationHauteurElement3 = 0;
    float escalierHauteur = 0;
    float profond = 0;
    // Where the course's walkable ground begins and ends (x): the start area is authored with
    // the arena; the end is the last cursor plus `FinLength`.
    float CourseStart = -40;
    float FinLength = 20;

    void OnStart() override;
    static void Describe(TypeBuilder<SurvivorMapGeneration>& t);

    // What was built, for the spawner and for checks of the course.
    const std::vector<CoursePiece>& pieces() const { return pieces_; }
    float courseStart() const { return CourseStart; }
    float courseEnd() const { return courseEnd_; }
    // Whether a walking surface of the course (ground or platform) covers a world point; it
    // asks the course's own colliders, found once, so it allocates nothing.
    bool groundAt(Vec2 p) const;

  private:
    void groundPiece();
    void platformPiece();
    void place(const TemplateRef& t, CoursePiece::Kind kind, Vec2 at, float rotation, int row);
    std::vector<CoursePiece> pieces_;
    std::vector<Ref<Collider>> grounds_;
    float courseEnd_ = 0;
};

}  // namespace game
