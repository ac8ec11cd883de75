// The scythe: it gathers a flame every 4 s (up to its pool of flames); its power attack opens
// the reaping circle, which shrinks round the scythe for 100 ticks, and sends every gathered
// flame at its target. A flame that arrives phases the scythe's fighter for 0.6 s.
#pragma once

#include "weapons/WeaponBase.hpp"

namespace game {

class Faux : public WeaponBase {
  public:
    Ref<GameObject> ObjectEnvoi;  // the reaping circle
    std::vector<Ref<GameObject>> Fire;
    Ref<GameObject> PlayerParent;
    bool gle = false;
    Ref<GameObject> ring;  // looks: the circle's ring, scaled to its radius
    float damageScale = 1, damageScaleBars = 1;

    void ReleaseFlame();
    void rt();
    void qw();
    static void Describe(TypeBuilder<Faux>& t);

    static constexpr int32_t kCooldown = 270;
    static constexpr float kRadius = 15;
    static constexpr float kShrink = 0.16f;

  protected:
    void startWeapon() override;
    int32_t cooldownLength() const override { return kCooldown; }
    void powerAction() override;
    Color usedTint() const override { return Color::Black(); }
    void timeline() override;

  private:
    void setRadius(float r);
};

}  // namespace game
