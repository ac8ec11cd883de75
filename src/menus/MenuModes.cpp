// MenuManager: the mode buttons and "Go".
#include "engine/core/World.hpp"
#include "menus/MenuManager.hpp"
#include "menus/MenuMarkers.hpp"
#include "menus/TransitionInScene.hpp"
#include "state/Catalogue.hpp"
#include "state/Markers.hpp"

namespace game {

namespace {

// A null reference is skipped, so callers can pass scene objects that are not set.
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
// Shows an overlay so that its enable hook runs again (it may still be on screen).
void ShowAgain(const Ref<GameObject>& o) {
    if (GameObject* g = o.get()) {
        g->setActive(false);
        g->setActive(true);
    }
}
// True when a Marker object leads to a ComingSoon through getInChildren. A disabled sprite means
// the choice is not on show and is passed over; an object without a sprite is still examined.
template <class Marker>
bool HasComingSoon(const World& w) {
    for (Marker* m : w.template findAll<Marker>(false)) {
        const Sprite* s = m->gameObject().template get<Sprite>();
        if (s && !s->enabled) continue;
        if (!m->gameObject().template getInChildren<ComingSoon>(false).empty()) return true;
    }
    return false;
}

}  // namespace

void MenuManager::refreshFighters() {
    SetWeapon(true, ArmeBleu);
    SetSkin(true, SkinBleu);
    AssignColor(ColorBleu, true);
    SetWeapon(false, ArmeRouge);
    SetSkin(false, SkinRouge);
    AssignColor(ColorRouge, false);
}

// The size check lets a scene supply fewer than two sound buttons. The label is refreshed last
// because showPartnerLabel reads the flag cleared here.
void MenuManager::leaveFirstPage() {
    for (size_t i = 0; i < 2 && i < SoundButton.size(); ++i)
        Show(SoundButton[i], false);
    TwoPlayerSurvival = false;
    // The game state's flag is cleared at once as well, without waiting for go() to call
    // TransfertData.
    if (GameManager* gm = Gmanaj.get()) gm->TwoPlayerSurvival = false;
    showPartnerLabel();
}

void MenuManager::showPartnerLabel() {
    if (TextLabel* l = AddPlayerText.get())
        l->text = TwoPlayerSurvival ? "\u2212 PLAYER 2" : "+ PLAYER 2";
}

// Closing steps shared by the one-player and two-player modes; aiButton is true just for the mode
// with a computer opponent. Survival has its own sequence because it hides more buttons.
void MenuManager::commonRefresh(bool aiButton) {
    SetHealthBar(BarreDeVie);
    SetMap(mapBattle, false);
    refreshFighters();
    Show(AiLevelButton, aiButton);
    leaveFirstPage();
    SetOutline(true, outline1);
    SetOutline(false, outline2);
}

void MenuManager::chooseOnePlayer() {
    // Tested before anything changes, so a tap during a running page transition leaves mode, page
    // and sound as they were.
    if (TransitionIncoming) return;
    SetTransition();
    playPress();
    OnePlayer = true;
    Survival = false;
    for (auto& o : MainPage)
        Show(o, false);
    if (TextLabel* l = textLevelAi.get()) l->text = "CPU Lv" + std::to_string(AiLevel);
    for (auto* o : {&home, &Parameter, &MapModeSelection, &PLayer1Selection, &PLayer2Selection})
        Show(*o, true);
    Show(AddPlayerSurvivalMode, false);
    SetLeftOption(LeftUser);
    commonRefresh(true);
}

void MenuManager::chooseTwoPlayers() {
    if (TransitionIncoming) return;
    SetTransition();
    playPress();
    OnePlayer = false;
    Survival = false;
    for (auto& o : MainPage)
        Show(o, false);
    if (TextLabel* l = textLevelAi.get()) l->text = "Player 2";
    for (auto* o : {&home, &Parameter, &MapModeSelection, &PLayer1Selection, &PLayer2Selection})
        Show(*o, true);
    Show(AddPlayerSurvivalMode, false);
    // The handedness button is offered with a single human player, so this mode hides it and does
    // not call SetLeftOption.
    Show(LeftUserButton, false);
    commonRefresh(false);
}

void MenuManager::chooseSurvival() {
    if (TransitionIncoming) return;
    // Set again on each entry, so an earlier survival arena choice does not carry over.
    mapSurvival = Catalogue::Of(world()).firstSurvivalArena();
    SetTransition();
    playPress();
    OnePlayer = true;
    Survival = true;
    // Survival fixes these two options: health bars on, shared random weapon off. CoeurBouton and
    // RandSameButton are hidden further down, so the page does not offer to change them.
    BarreDeVie = true;
    RandomSameWeapon = false;
    for (auto& o : MainPage)
        Show(o, false);
    for (auto* o : {&home, &Parameter, &MapModeSelection, &PLayer1Selection})
        Show(*o, true);
    Show(PLayer2Selection, false);
    Show(AddPlayerSurvivalMode, true);
    SetHealthBar(true);
    SetMap(mapBattle, false);
    SetLeftOption(LeftUser);
    refreshFighters();
    Show(AiLevelButton, true);
    Show(RandSameButton, false);
    Show(CoeurBouton, false);
    // Also clears TwoPlayerSurvival, so survival starts with one player until addPlayer is tapped.
    leaveFirstPage();
    SetOutline(false, outline2);
}

void MenuManager::addPlayer() {
    if (TextLabel* l = textLevelAi.get()) l->text = "Player 2";
    if (TransitionIncoming) return;
    // One button both adds and removes the partner. The flag flips first, because the label and
    // the branch below read the new value.
    TwoPlayerSurvival = !TwoPlayerSurvival;
    showPartnerLabel();
    playClick();
    if (TwoPlayerSurvival) {
        // The page overlay starts again from black and clears.
        Show(Transition, false);
        if (GameObject* t = Transition.get())
            if (auto* s = t->get<Sprite>()) s->color = Color::Black();
        SetTransition();
        if (GameObject* t = Transition.get())
            if (auto* fade = t->get<transitionInScene>()) {
                // These writes follow SetTransition because the overlay's OnEnable sets Transition
                // to true. With alpha 1 and Transition false, the next physics ticks only clear
                // the black.
                fade->Transparent = 1;
                fade->Transition = false;
            }
        Show(PLayer2Selection, true);
        // The second fighter is now a person, so the computer level button goes too.
        OnePlayer = false;
        SetWeapon(false, ArmeRouge);
        SetSkin(false, SkinRouge);
        AssignColor(ColorRouge, false);
        Show(AiLevelButton, false);
        Show(LeftUserButton, false);
    } else {
        Show(PLayer2Selection, false);
        OnePlayer = true;
        RandomSameWeapon = false;
        Show(RandSameButton, false);
        Show(LeftUserButton, true);
    }
}

// Covers arenas and both sides' weapons. Accessories are absent here because go() tests them by
// ownership instead.
bool MenuManager::choicesAvailable() const {
    const World& w = world();
    return !HasComingSoon<game::map>(w) && !HasComingSoon<game::ArmeBleu>(w) &&
           !HasComingSoon<game::ArmeRouge>(w);
}

void MenuManager::go() {
    // Every accessory on show must be owned, and every arena and weapon on show built.
    bool ok = true;
    // An accessory without an enabled sprite is not on show and cannot block the start. One locked
    // accessory on either side is enough to refuse.
    for (game::skin* s : world().findAll<game::skin>(false)) {
        const GameObject& o = s->gameObject();
        const Sprite* sprite = o.get<Sprite>();
        if (!sprite || !sprite->enabled) continue;
        if (auto* b = o.get<game::SkinBleu>(); b && !b->Accessible) ok = false;
        if (auto* r = o.get<game::SkinRouge>(); r && !r->Accessible) ok = false;
    }
    // A refusal returns before anything is stored or forced, so the player can correct the choice
    // and tap again. It comes before the transition lock, so the refusal sound can play during a
    // transition too.
    if (!ok || !choicesAvailable()) {
        playWrong();
        return;
    }
    if (TransitionIncoming) return;
    playPress();
    // Some arenas are always played with health bars.
    if (const ArenaRow* row = Catalogue::Of(world()).arena(mapBattle); row && row->needsHealthBars)
        BarreDeVie = true;
    // Follows the health bar rule above so that the copy handed over already contains the forced
    // value.
    TransfertData();
    ShowAgain(TransitionScene);
    StartGameInit();
}

}  // namespace game
