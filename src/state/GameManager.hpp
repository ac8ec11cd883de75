// The game state: the match configuration chosen in the menu, the victory counters, the
// gameplay options and the owned accessories. One instance survives every scene load.
#pragma once

#include "engine/audio/Audio.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

// Settings-store keys.
namespace keys {
inline constexpr const char* kSkin = "skin";
inline constexpr const char* kHighScore = "HighScore";
inline constexpr const char* kParam = "param";
inline constexpr const char* kEu = "Eu";
inline constexpr const char* kPersoAd = "PersoAd";
inline constexpr const char* kHasRated = "hasRated";
}  // namespace keys

class GameManager : public Behaviour {
  public:
    int32_t nombreParty = 0;
    int32_t GaucheVictory = 0;
    int32_t DroiteVictory = 0;
    bool Outline1 = false, Outline2 = false;
    bool VolumeMusic = false;
    bool VolumeSoundEffect = false;
    Color skinColor, skinColor2;
    int32_t player1Skin = 0, player2Skin = 0;
    int32_t weaponB = 0, weaponR = 0;
    int32_t AccesorieB = 0, AccesorieR = 0;
    bool OnePlayer = false;
    bool Survival = false;
    bool HealthBar = false;
    int32_t map = 21;
    int32_t mapSurvival = -1;
    bool TwoPlayerSurvival = false;
    bool LeftUser = false;
    int32_t AiLevel = 0;
    int32_t SkinNumber = 0;
    float ScoreSurvival = 0;
    Ref<GameObject> SkinWinAffiche;
    Ref<SoundPlayer> source;
    ClipRef successSound;
    bool RandomSameWeapon = false;
    Ref<GameObject> PrivacyButton;
    bool IsEuropean = false;
    bool ActiveAd = false;
    bool BlueVerrou = false;
    bool EnergyShield = true;
    bool Damage = false;
    bool Gravity = true;
    int32_t Param = 0;

    // The game state: the one instance of a world that survives scene loads (null before the
    // menu first loads). This is the only way behaviours reach it; a duplicate that a menu
    // load brings is never seen, since it removes itself in its load hook.
    static GameManager* instance(const World& w);

    void OnLoad() override;
    void FrameTick() override;

    void GetParam();
    void SaveParam();

    // Consent and advert activation: filled in by the advert feature.
    void AffichageGdp();
    void checkTouch(Vec2 screenPos);

    // Accessories: the rewarded video's payout in the menu, the random award at round ends,
    // and hiding the award banner again.
    void RewardUnlockSkin();
    // Virtual so that a test can see who calls it.
    virtual void AddSkinRandom();
    void desactivateSkin();

    static void Describe(TypeBuilder<GameManager>& t);
};

}  // namespace game
