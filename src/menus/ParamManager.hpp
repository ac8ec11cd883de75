// The options panel: three switches of match rules (gravity, lethal-zone damage, energy
// shield) that flip the game state's flags; the menu stores them when the panel closes.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"

namespace game {

class ParamManager : public Behaviour {
  public:
    static constexpr const char* kOn = "              : ON";
    static constexpr const char* kOff = "              : OFF";
    static constexpr Color kOnColor{0, 0.88f, 1, 1};
    static constexpr Color kOffColor{1, 0.8f, 0, 1};

    Ref<TextLabel> Gravity, Damage, Shield;
    Ref<Sprite> GravityImage, DamageImage, ShieldImage;
    Ref<GameManager> Gmanaj;
    Ref<SoundPlayer> source;
    ClipRef clickSound;

    void OnEnable() override;
    void FrameTick() override;
    void InitParam();
    void checkTouch(Vec2 screenPos);
    static void Describe(TypeBuilder<ParamManager>& t);
};

}  // namespace game
