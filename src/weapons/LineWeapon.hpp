// A weapon whose striking end hangs on a line from the hand (the flail's ball, the whip's
// tip): the behaviour sits on that end, `rb` is its body. What they share: the end's trail
// emitter and readiness colours, a push field around the end that throws back the other side's
// weapons, the counters (with the end's own power countdown), a brake after each weapon
// contact, and the end's freeze lifted once its power countdown has run out. No steering by
// the base: each pulls its end its own way in the timeline.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class LineWeapon : public WeaponBase {
  public:
    Ref<GameObject> Bras;  // the hand; the line ends there
    Ref<LineStrip> filDuYoyo;
    Ref<GameObject> YOYO;  // carries the end's trail emitter
    Ref<ParticleEmitter> TrailYOYO;
    int32_t yoyoPower = 0;    // counts down; the end's freeze is lifted at 0 or less
    int32_t stopCounter = 0;  // braking ticks left after a weapon contact

    // A weapon contact slows the end and brakes it for three more ticks.
    void ContactBegin(const Contact& c) override;

    template <class W>
    static void DescribeLine(TypeBuilder<W>& t, const char* aim);

  protected:
    // The common start: the push field (1030, radius 1.26, on the other side's weapons) and
    // the trail emitter.
    void startLine();
    void countTicks() override;
    void steer() override {}
    // The side's trail and marker colours while the power attack is available.
    void whileReady() override;
    Color usedTint() const override { return Color(0.7f, 0.7f, 0.7f, 1); }
    void setTrail(const Color& c);
    // Timeline steps: the end is free again once yoyoPower has run out; the braking.
    void freeWhenSpent(RigidBody& end);
    void brake(RigidBody& end);
};

template <class W>
void LineWeapon::DescribeLine(TypeBuilder<W>& t, const char* aim) {
    DescribeCommon(t, Names{aim, "ImageIsReady", "IsBlue", "YoyoMoove"});
    t.field("Bras", &LineWeapon::Bras, "the hand; the line ends there")
        .field("filDuYoyo", &LineWeapon::filDuYoyo, "the line")
        .field("YOYO", &LineWeapon::YOYO, "object with the end's trail emitter");
}

}  // namespace game
