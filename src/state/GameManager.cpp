/*
 * Keeps one game state alive across scene loads and handles the settings and accessories that
 * outlast a match. The first instance to load registers itself as the world's singleton, and later
 * ones destroy their own object. Owned accessories are a bit set held in memory and in the
 * settings store. An unlock tests the bit first, then adds it and takes the stored value back. The
 * gameplay options travel as one packed number, unpacked at load and packed again on saving.
 * Without a settings store, defaults apply and unlocks stay in memory.
 */
#include "state/GameManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/ScreenAnchor.hpp"
#include "state/Markers.hpp"
#include "state/SkinManager.hpp"
#include "state/SkinOrientation.hpp"

namespace game {

namespace {
constexpr const char* kInstanceKey = "GameManager";
// 8380417 is 1 + (2^23 - 2^13), so accessory bit 0 and the ten bits 13 to 22 are owned.
constexpr int kSkinsAfterGoodSurvival = 8380417;  // bit 0 and bits 13..22
}  // namespace

// The cast is unchecked, so the object stored under kInstanceKey must be a GameManager; OnLoad
// stores itself there.
GameManager* GameManager::instance(const World& w) {
    return static_cast<GameManager*>(w.singleton(kInstanceKey));
}

void GameManager::OnLoad() {
    World& w = world();
    Settings* store = w.hasSettings() ? &w.settings() : nullptr;
    SkinNumber = store ? store->getInt(keys::kSkin, 1) : 1;
    if (SkinNumber == 1) {
        ScoreSurvival = store ? store->getFloat(keys::kHighScore, 0.0f) : 0.0f;
        // A good survival score grants a set of accessories; it reaches the store with the
        // next unlock, which stores the in-memory set plus the new bit.
        if (ScoreSurvival > 5.0f) SkinNumber = kSkinsAfterGoodSurvival;
    }
    // The singleton decides who stays. The first instance registers, is kept across loads and
    // unpacks the options; a later one only destroys its own object, so the match state already in
    // the survivor is left untouched.
    GameManager* current = instance(w);
    if (!current) {
        w.setSingleton(kInstanceKey, this);
        w.keepAcrossLoads(&gameObject());
        AffichageGdp();
        GetParam();
    } else if (current != this) {
        w.destroy(&gameObject());
    }
}

void GameManager::FrameTick() {
    if (!world().hasInput()) return;
    // Players expect what they chose to be kept when the app leaves the screen.
    if (world().input().suspended() && world().hasSettings()) world().settings().save();
    for (const Touch& t : world().input().frameTouches())
        if (t.phase == TouchPhase::Began) checkTouch(t.position);
}

// Peels the options off the stored number from the largest weight down: 4 for Damage, 2 for
// EnergyShield, 1 for Gravity. With 5, Damage is set and 1 remains, so EnergyShield is off and
// Gravity on. A missing entry counts as 1, Gravity alone. The order matters, since each test
// relies on the larger weights being gone.
void GameManager::GetParam() {
    int v = world().hasSettings() ? world().settings().getInt(keys::kParam, 1) : 1;
    Param = v;
    Damage = v >= 4;
    if (Damage) v -= 4;
    EnergyShield = v >= 2;
    if (EnergyShield) v -= 2;
    Gravity = v >= 1;
}

// Packs with the weights GetParam unpacks, so the two must change together. Damage and Gravity
// without EnergyShield give 4 + 0 + 1 = 5.
void GameManager::SaveParam() {
    Param = 4 * (Damage ? 1 : 0) + 2 * (EnergyShield ? 1 : 0) + (Gravity ? 1 : 0);
    if (world().hasSettings()) world().settings().setInt(keys::kParam, Param);
}

void GameManager::AffichageGdp() {}
void GameManager::checkTouch(Vec2) {}

namespace {

// Stores the owned set plus bit k and reads it back, as every unlock does.
int32_t StoreWithBit(World& w, int32_t set, int32_t k) {
    if (!w.hasSettings()) return set | static_cast<int32_t>(1u << k);
    Settings& store = w.settings();
    // The bit is added, not or-ed, so k must not be in the set yet; both callers check Owns first.
    // Set 1 with k = 3 gives 1 + 8 = 9, but adding bit 3 again would give 17, losing bit 3 and
    // gaining bit 4.
    store.setInt(keys::kSkin, static_cast<int32_t>(static_cast<int64_t>(set) + (int64_t{1} << k)));
    return store.getInt(keys::kSkin, 1);
}

// A survival run's award shows with the end-of-run screen, which holds the middle of the
// view: the notice goes below its buttons and over its veil. Without an anchor it moves aside
// to a fixed place.
void PlaceSurvivalAward(GameObject& banner) {
    constexpr float kBelowTheButtons = -0.7f;  // of the view's half height
    constexpr int kOverTheEndScreen = 43;      // the end-of-run screen draws up to 42
    if (auto* anchor = banner.get<ScreenAnchor>()) {
        anchor->anchor = {0, kBelowTheButtons};
        anchor->place();
    } else {
        Vec3 at = banner.localPosition();
        banner.setLocalPosition({-150.24f, -116.44f, at.z});
    }
    if (auto* s = banner.get<Sprite>()) s->sort.order = kOverTheEndScreen;
    // Text labels on direct children go one step above the banner's sprite, at 44, so the banner
    // does not cover its own text.
    for (GameObject* c : banner.children())
        if (auto* t = c->get<TextLabel>()) t->sort.order = kOverTheEndScreen + 1;
}

}  // namespace

// Pays out the accessory on show for the side BlueVerrou selects. Markers of both sides sharing
// that bit become accessible, because the owned set is common to both fighters.
void GameManager::RewardUnlockSkin() {
    World& w = world();
    LogInfo("VERROU");
    int32_t k = BlueVerrou ? SkinManager::UnlockNumOnShow<SkinBleu>(w)
                           : SkinManager::UnlockNumOnShow<SkinRouge>(w);
    // With k at most 30 the new bit stays below the sign bit of the 32-bit set.
    if (k < 0 || k > 30) {
        LogWarning("accessory unlock: bit " + std::to_string(k) + " is outside 0..30");
    } else if (SkinManager::Owns(SkinNumber, k)) {
        LogInfo("SKIN déja possédé");
    } else {
        LogInfo("Skin déverrouillé");
        SkinNumber = StoreWithBit(w, SkinNumber, k);
        for (SkinBleu* m : w.findAll<SkinBleu>(false))
            if (m->UnlockNum == k) m->Accessible = true;
        for (SkinRouge* m : w.findAll<SkinRouge>(false))
            if (m->UnlockNum == k) m->Accessible = true;
    }
    // Runs last because the locks are drawn from the Accessible flags set just above.
    if (SkinManager* catalogue = w.findFirst<SkinManager>()) catalogue->activeSkin();
}

void GameManager::AddSkinRandom() {
    World& w = world();
    Random& r = w.random();
    if (r.rangeInt(0, 9) != 1) return;
    int32_t k = r.rangeInt(1, 26);
    if (SkinManager::Owns(SkinNumber, k)) {
        LogInfo("SKIN déja possede");
        return;
    }
    LogInfo("New SKIN");
    SkinNumber = StoreWithBit(w, SkinNumber, k);
    GameObject* banner = w.find("SkinSuccess");
    if (banner)
        if (auto* s = banner->get<Sprite>()) s->enabled = true;
    // May store null when the scene has no such banner; the unlock itself is already recorded by
    // then.
    SkinWinAffiche = banner;
    if (GameObject* fx = w.find("SoundEffect")) source = fx->get<SoundPlayer>();
    if (SoundPlayer* p = source.get()) p->playOneShot(successSound, 1.0f);
    if (Survival) {
        if (banner) PlaceSurvivalAward(*banner);
        Invoke("desactivateSkin", 2.0f);
    }
}

void GameManager::desactivateSkin() {
    // The call arrives two seconds after the award, and this object outlives scene loads, so the
    // mode and scene are checked again before the banner is touched.
    if (!Survival || world().activeSceneName() != "duel") return;
    if (GameObject* banner = world().find("SkinSuccess"))
        if (auto* s = banner->get<Sprite>()) s->enabled = false;
}

// The method name registered here is the string AddSkinRandom passes to Invoke; rename both
// together.
void GameManager::Describe(TypeBuilder<GameManager>& t) {
    t.field("nombreParty", &GameManager::nombreParty, "rounds since the menu was left")
        .field("GaucheVictory", &GameManager::GaucheVictory, "rounds won by the blue fighter")
        .field("DroiteVictory", &GameManager::DroiteVictory, "rounds won by the red fighter")
        .field("Outline1", &GameManager::Outline1)
        .field("Outline2", &GameManager::Outline2)
        .field("VolumeMusic", &GameManager::VolumeMusic, "music on")
        .field("VolumeSoundEffect", &GameManager::VolumeSoundEffect, "sound effects on")
        .field("skinColor", &GameManager::skinColor, "blue fighter's body colour")
        .field("skinColor2", &GameManager::skinColor2, "red fighter's body colour")
        .field("player1Skin", &GameManager::player1Skin, "index in the menu's colour list")
        .field("player2Skin", &GameManager::player2Skin)
        .field("weaponB", &GameManager::weaponB, "weapon number of the catalogue (0: random)")
        .field("weaponR", &GameManager::weaponR)
        .field("AccesorieB", &GameManager::AccesorieB, "accessory number 0..29")
        .field("AccesorieR", &GameManager::AccesorieR)
        .field("OnePlayer", &GameManager::OnePlayer)
        .field("Survival", &GameManager::Survival)
        .field("HealthBar", &GameManager::HealthBar)
        .field("map", &GameManager::map, "arena number of the catalogue (its random arena: a draw)")
        .field("mapSurvival", &GameManager::mapSurvival, "survival arena, -1 or -2")
        .field("TwoPlayerSurvival", &GameManager::TwoPlayerSurvival)
        .field("LeftUser", &GameManager::LeftUser, "left-handed stick layout")
        .field("AiLevel", &GameManager::AiLevel, "computer opponent level 1..9")
        .field("SkinNumber", &GameManager::SkinNumber, "owned accessories, one bit each")
        .field("ScoreSurvival", &GameManager::ScoreSurvival)
        .field("SkinWinAffiche", &GameManager::SkinWinAffiche, "notice of a newly won accessory")
        .field("source", &GameManager::source, "player of the award sound")
        .field("successSound", &GameManager::successSound)
        .field("RandomSameWeapon", &GameManager::RandomSameWeapon)
        .field("PrivacyButton", &GameManager::PrivacyButton)
        .field("IsEuropean", &GameManager::IsEuropean)
        .field("ActiveAd", &GameManager::ActiveAd)
        .field("BlueVerrou", &GameManager::BlueVerrou)
        .field("EnergyShield", &GameManager::EnergyShield)
        .field("Damage", &GameManager::Damage)
        .field("Gravity", &GameManager::Gravity)
        .field("Param", &GameManager::Param)
        .method("desactivateSkin", &GameManager::desactivateSkin);
}
}  // namespace game
