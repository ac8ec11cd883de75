// Shows the power attack: while a fighter's stick is pushed out and the power is ready to
// fire, the weapon glows in its side's colour (a soft outline that pulses); when the power
// attack fires (an event of the game's stream), the weapon leaves a fading trail for a moment.
// Drawing only: it reads the weapons, never changes them.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"
#include "state/GameEvents.hpp"

namespace game {

using namespace sf;

class WeaponBase;

class PowerGlow : public Behaviour, public GameEventListener {
  public:
    Color blueGlow = Color(0.35f, 0.8f, 1, 1);
    Color redGlow = Color(1, 0.55f, 0.25f, 1);
    float glowWidth = 0.12f;    // world units around the weapon's outline
    float trailSeconds = 0.7f;  // how long a power attack leaves its trail
    float trailWidth = 0.45f;   // world units at the weapon

    void OnEnable() override;
    void OnDisable() override;
    void LateFrameTick() override;
    void onGameEvent(const GameEvent& e) override;
    static void Describe(TypeBuilder<PowerGlow>& t);

    // For tests: how strongly a side's weapon glows (0..1) and whether its trail shows.
    float glowOf(bool red) const;
    bool trailShown(bool red) const;

  private:
    static constexpr int kTrailPoints = 14;
    struct Glow {
        Ref<WeaponBase> weapon;
        Ref<Sprite> look;                       // the weapon's own art
        std::array<Ref<GameObject>, 4> copies;  // the weapon's art, offset on four sides
        std::array<Ref<Sprite>, 4> copySprites;
        float level = 0;
    };
    struct Trail {
        Ref<GameObject> object;  // world-space line
        float left = 0;          // seconds of trail still drawn
        int points = 0;
    };
    void refreshWeapons();
    void makeCopies(Glow& g);
    void drawGlow(Glow& g, float dt);
    void drawTrail(bool red, float dt);
    const Glow* weaponOf(bool red) const;

    std::vector<Glow> glows_;
    std::array<Trail, 2> trails_{};
    std::array<bool, 2> fired_{};
    uint64_t behavioursSeen_ = ~uint64_t{0};
    float time_ = 0;
};

}  // namespace game
