/*
 * Turns taps on three named colliders into flips of game state flags and shows each flag as a text
 * and a colour. OnEnable fetches the game state and draws the switches, so a reopened panel starts
 * from the current values. After that, FrameTick hands new touches to checkTouch, which flips a
 * flag and redraws through InitParam. The flags change directly in the game state; the panel holds
 * no copy of them.
 */
#include "menus/ParamManager.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "menus/MenuMarkers.hpp"

namespace game {

namespace {
// Label and image are each optional, and both take the same colour for a given state.
void ShowSwitch(TextLabel* label, Sprite* image, bool on) {
    if (label) {
        label->text = on ? ParamManager::kOn : ParamManager::kOff;
        label->color = on ? ParamManager::kOnColor : ParamManager::kOffColor;
    }
    if (image) image->color = on ? ParamManager::kOnColor : ParamManager::kOffColor;
}
}  // namespace

void ParamManager::OnEnable() {
    Gmanaj = GameManager::instance(world());
    InitParam();
}

void ParamManager::InitParam() {
    GameManager* gm = Gmanaj.get();
    // Without a game state the switches keep whatever look they already have.
    if (!gm) return;
    ShowSwitch(Gravity.get(), GravityImage.get(), gm->Gravity);
    // Shown the other way round: ON while lethal zones kill, OFF while they only hurt.
    ShowSwitch(Damage.get(), DamageImage.get(), !gm->Damage);
    ShowSwitch(Shield.get(), ShieldImage.get(), gm->EnergyShield);
}

void ParamManager::FrameTick() {
    if (!world().hasInput()) return;
    // Only the start of a touch counts, so holding or dragging a finger does not flip a switch
    // repeatedly.
    for (const Touch& t : world().input().frameTouches())
        if (t.phase == TouchPhase::Began) checkTouch(t.position);
}

void ParamManager::checkTouch(Vec2 screenPos) {
    GameObject* hit = TouchedObject(*this, screenPos);
    GameManager* gm = Gmanaj.get();
    if (!hit || !gm) return;
    auto click = [&] {
        if (gm->VolumeSoundEffect)
            if (SoundPlayer* s = source.get()) s->playOneShot(clickSound, 0.2f);
    };
    const std::string& n = hit->name;
    if (n == "DamCol") {
        click();
        gm->Damage = !gm->Damage;
        // Redraws from the flags themselves, so the display cannot drift from the stored state.
        InitParam();
    }
    if (n == "GravCol") {
        click();
        gm->Gravity = !gm->Gravity;
        InitParam();
    }
    if (n == "ShieldCol") {
        click();
        gm->EnergyShield = !gm->EnergyShield;
        InitParam();
    }
}

void ParamManager::Describe(TypeBuilder<ParamManager>& t) {
    t.field("Gravity", &ParamManager::Gravity, "state text of the gravity switch")
        .field("Damage", &ParamManager::Damage, "state text of the lethal-zone switch")
        .field("Shield", &ParamManager::Shield, "state text of the energy-shield switch")
        .field("GravityImage", &ParamManager::GravityImage)
        .field("DamageImage", &ParamManager::DamageImage)
        .field("ShieldImage", &ParamManager::ShieldImage)
        .field("source", &ParamManager::source)
        .field("clickSound", &ParamManager::clickSound);
}

}  // namespace game
