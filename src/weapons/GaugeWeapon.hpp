// A weapon whose power attack is paid for by a gauge drawn along it (the sword and its sibling
// the hammer): the gauge refills by a step on a repeating call and is full at -3.4; only a
// release with a full gauge fires. The weapon is not steered by force: it moves with the hand,
// its aim kept as twice the raw stick and locked for the first 70 ticks of a power move, and it
// gives its aim to the legs as their walking order. Its own tick count comes after the arming,
// in beforeFiring().
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class GaugeWeapon : public WeaponBase {
  public:
    Ref<RigidBody> rbSword;  // the body the power move drives
    Vec2 Powerhit;           // remembered aim: twice the raw stick
    int32_t RecupHit = 0;    // ticks left of the power move
    float speed2 = 0;
    float Propulsion = 0;  // the gauge; full at kFull
    bool zeroAtteintGaz = false;
    Ref<GameObject> Gaz;  // effect shown during the power move
    Ref<LineStrip> SwordCharge;
    Ref<GameObject> Jambe1, Jambe2;
    Ref<Jambe> Jambecode1, Jambecode2;

    // The repeating refill: one step towards full, then held at full.
    void recupstate();

    static constexpr float kFull = -3.4f;

    struct Docs {
        const char* body;
        const char* speed2;
        const char* gauge;
        const char* effect;
    };
    template <class W>
    static void DescribeGauge(TypeBuilder<W>& t, const Docs& d);

  protected:
    // The refill step of recupstate().
    virtual float refillStep() const = 0;
    // The common start: the refill's repeating call and the legs' controllers.
    void startGauge();
    void setGauge(float end);

    void countTicks() override {}
    // The legs walk towards the aim the weapon had at the end of the previous tick.
    void beginTick() override;
    void steer() override {}
    // The first 70 ticks of a power move keep their aim whatever the stick does.
    void readDirection() override;
    void rememberAim(Vec2 raw) override;
    bool gateOpen() const override { return true; }
    // Every release redraws the gauge; only a full one fires.
    bool releaseFires() override;
    bool releaseWouldFire() const override { return Propulsion <= kFull && timeFirsAtt > 100; }
    int32_t cooldownLength() const override { return kNoCooldown; }
};

template <class W>
void GaugeWeapon::DescribeGauge(TypeBuilder<W>& t, const Docs& d) {
    DescribeCommon(t, Names{nullptr, nullptr, "isBlue", "direction"});
    t.field("rbSword", &GaugeWeapon::rbSword, d.body)
        .field("speed2", &GaugeWeapon::speed2, d.speed2)
        .field("Propulsion", &GaugeWeapon::Propulsion, d.gauge)
        .field("Gaz", &GaugeWeapon::Gaz, d.effect)
        .field("SwordCharge", &GaugeWeapon::SwordCharge, "the visible gauge line")
        .field("Jambe1", &GaugeWeapon::Jambe1)
        .field("Jambe2", &GaugeWeapon::Jambe2)
        .method("recupstate", &GaugeWeapon::recupstate);
}

}  // namespace game
