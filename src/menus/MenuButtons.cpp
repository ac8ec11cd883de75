// MenuManager: the button table and what each button does.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/App.hpp"
#include "menus/MenuManager.hpp"
#include "state/Catalogue.hpp"
#include "state/LayersAndTags.hpp"
#include "state/Markers.hpp"

namespace game {

namespace {

// An unset or expired reference is skipped, so a scene may leave out any of these objects.
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
// One step through 0..last, wrapping at both ends.
int32_t Cycle(int32_t v, int step, int32_t last) {
    // The result lands on the far end whatever the size of the step: with last 4, 4 + 1 gives 0
    // and 0 - 1 gives 4.
    int32_t n = v + step;
    if (n > last) return 0;
    if (n < 0) return last;
    return n;
}

}  // namespace

// The buttons, in the order their rows run: every row whose name (or tag) matches a touched
// collider runs; none stops the others.
const std::vector<MenuManager::Button>& MenuManager::Buttons() {
    using M = MenuManager;
    // Built on the first call and shared after that. Handlers that serve several rows tell them
    // apart by the name they are given, so renaming a key here also means changing the comparison
    // in its handler.
    static const std::vector<Button> table = {
        {"Verrou Bleu", false, &M::tapLock},
        {"Verrou Rouge", false, &M::tapLock},
        {"Coeur1", false, &M::tapHealthBar},
        {"Coeur2", false, &M::tapHealthBar},
        {"AiLevel", false, &M::tapAiLevel},
        {"Youtube Bouton", false, &M::tapVideoChannel},
        {"Outline Bleu", false, &M::tapOutline},
        {"Outline Rouge", false, &M::tapOutline},
        {"randomSame Button", false, &M::tapRandomSame},
        {"Left Handed Option", false, &M::tapLeftHanded},
        {"map+", false, &M::tapMap},
        {"map-", false, &M::tapMap},
        {"accessB+", false, &M::tapAccessory},
        {"accessB-", false, &M::tapAccessory},
        {"accessR+", false, &M::tapAccessory},
        {"accessR-", false, &M::tapAccessory},
        {"AddPlayer", false, &M::tapAddPlayer},
        {"Fight", false, &M::tapSurvival},
        {tag::kOnePlayerButton, true, &M::tapOnePlayer},
        {tag::kTwoPlayerButton, true, &M::tapTwoPlayers},
        {"WeaponBlue-", false, &M::tapWeapon},
        {"WeaponBlue+", false, &M::tapWeapon},
        {"WeaponRed-", false, &M::tapWeapon},
        {"WeaponRed+", false, &M::tapWeapon},
        {"Param", false, &M::tapOptions},
        {"Return", false, &M::tapCloseOptions},
        {tag::kHomeButton, true, &M::tapHome},
        {"sonM", false, &M::tapMusic},
        {"sonS", false, &M::tapEffects},
        {"Go", false, &M::tapGo},
        {"QuitButton", false, &M::tapQuit},
        {"skinB+", false, &M::tapColor},
        {"skinB-", false, &M::tapColor},
        {"skinY+", false, &M::tapColor},
        {"skinY-", false, &M::tapColor},
        {"Pelloq", false, &M::tapOtherGame},
    };
    return table;
}

// The handler gets the name even when its row matched by tag. back() passes an empty name with the
// home tag, so a handler on a tag row must not rely on the name.
void MenuManager::runButton(const std::string& n, const std::string& tag) {
    for (const Button& b : Buttons())
        if (b.byTag ? tag == b.key : n == b.key) (this->*b.run)(n);
}

void MenuManager::tapLock(const std::string& n) {
    LogInfo("VERROU");
    playClick();
    bool blue = n == "Verrou Bleu";
    // The side is kept in both places because the GameManager's copy would otherwise stay old
    // until the next TransfertData.
    BlueVerrou = blue;
    if (GameManager* gm = Gmanaj.get()) gm->BlueVerrou = blue;
    // The marker type picks the side at compile time. It needs the game:: prefix because members
    // of this class have the same names and hide the types.
    int32_t k = blue ? SkinManager::UnlockNumOnShow<game::SkinBleu>(world())
                     : SkinManager::UnlockNumOnShow<game::SkinRouge>(world());
    if (SkinManager::Owns(SkinNumber, k)) {
        LogInfo("SKIN déja possédé");
    } else {
        LogInfo("Skin déverrouillé");
        ShowRewardVideo();
    }
}

void MenuManager::tapHealthBar(const std::string&) {
    playClick();
    BarreDeVie = !BarreDeVie;
    SetHealthBar(BarreDeVie);
}

// Levels run from 1 to 9 and wrap: 8 goes to 9, and 9 goes back to 1. The label is written here,
// as there is no separate method that redraws it.
void MenuManager::tapAiLevel(const std::string&) {
    playClick(1.0f);
    AiLevel = AiLevel == 9 ? 1 : AiLevel + 1;
    if (TextLabel* l = textLevelAi.get()) l->text = "CPU Lv" + std::to_string(AiLevel);
}

void MenuManager::tapVideoChannel(const std::string&) {
    openLink("videoChannel");
}

// Any name other than the blue one means the red fighter, so the table must send only these two
// names here.
void MenuManager::tapOutline(const std::string& n) {
    playClick();
    if (n == "Outline Bleu") {
        outline1 = !outline1;
        SetOutline(true, outline1);
    } else {
        outline2 = !outline2;
        SetOutline(false, outline2);
    }
}

void MenuManager::tapRandomSame(const std::string&) {
    playClick();
    RandomSameWeapon = !RandomSameWeapon;
    SetRandomSameWeapon(RandomSameWeapon);
}

void MenuManager::tapLeftHanded(const std::string&) {
    playClick();
    LeftUser = !LeftUser;
    SetLeftOption(LeftUser);
}

// Survival and battle each keep their own arena number, so stepping in one mode leaves the other's
// choice alone. The catalogue picks the next arena, and survival asks it with an extra flag.
void MenuManager::tapMap(const std::string& n) {
    playClick();
    bool up = n == "map+";
    const Catalogue& cat = Catalogue::Of(world());
    if (Survival)
        mapSurvival = cat.stepArena(mapSurvival, up ? 1 : -1, true);
    else
        mapBattle = cat.stepArena(mapBattle, up ? 1 : -1);
    // The battle number is passed in both modes; in survival SetMap ignores it and reads
    // mapSurvival, which is why the step has to be stored first.
    SetMap(mapBattle, false);
}

// The last character gives the direction and the first seven give the side: \"accessB+\" steps
// blue forward, \"accessR-\" steps red back.
void MenuManager::tapAccessory(const std::string& n) {
    playClick();
    int step = n.back() == '+' ? 1 : -1;
    // The accessories are the pictures the menu scene has: 0 to the highest number.
    auto last = [&](auto markers) {
        // With no markers in the scene the top stays 0, and Cycle then keeps the choice at 0.
        int32_t top = 0;
        for (auto* m : markers)
            top = std::max(top, m->num);
        return top;
    };
    if (n.compare(0, 7, "accessB") == 0) {
        // The highest number is looked up on each tap, so adding a picture to the scene extends
        // the cycle with no change here. A gap in the numbers is still stepped onto and shows no
        // picture.
        SkinBleu = Cycle(SkinBleu, step, last(world().findAll<game::SkinBleu>(true)));
        SetSkin(true, SkinBleu);
    } else {
        SkinRouge = Cycle(SkinRouge, step, last(world().findAll<game::SkinRouge>(true)));
        SetSkin(false, SkinRouge);
    }
}

void MenuManager::tapAddPlayer(const std::string&) {
    addPlayer();
}
void MenuManager::tapSurvival(const std::string&) {
    chooseSurvival();
}
void MenuManager::tapOnePlayer(const std::string&) {
    chooseOnePlayer();
}
void MenuManager::tapTwoPlayers(const std::string&) {
    chooseTwoPlayers();
}

// Works like tapAccessory, but the order of the weapons comes from the catalogue and not from the
// scene's markers.
void MenuManager::tapWeapon(const std::string& n) {
    playClick();
    int step = n.back() == '+' ? 1 : -1;
    if (n.compare(0, 10, "WeaponBlue") == 0) {
        // The new number must be stored before SetWeapon runs, because that method tests both
        // fighters' weapon fields to decide on the same-random button.
        ArmeBleu = Catalogue::Of(world()).stepWeapon(ArmeBleu, step);
        SetWeapon(true, ArmeBleu);
    } else {
        ArmeRouge = Catalogue::Of(world()).stepWeapon(ArmeRouge, step);
        SetWeapon(false, ArmeRouge);
    }
}

// Swaps the whole page for the options panel. Hiding the home button here matters to back(), which
// treats an open panel as the page to leave first. The mode does not matter when hiding, only when
// tapCloseOptions shows things again.
void MenuManager::tapOptions(const std::string&) {
    Show(PLayer1Selection, false);
    Show(PLayer2Selection, false);
    Show(MapModeSelection, false);
    Show(home, false);
    Show(ReturnPar, true);
    Show(Parameter, false);
    Show(ParamPanel, true);
    Show(AddPlayerSurvivalMode, false);
    playClick();
}

void MenuManager::tapCloseOptions(const std::string&) {
    Show(PLayer1Selection, true);
    // The red panel returns in battle and in two-player survival; in survival with one player it
    // stays hidden.
    if (!Survival || TwoPlayerSurvival) Show(PLayer2Selection, true);
    if (Survival) Show(AddPlayerSurvivalMode, true);
    Show(MapModeSelection, true);
    Show(home, true);
    Show(ReturnPar, false);
    Show(Parameter, true);
    Show(ParamPanel, false);
    // Settings are saved once, as the panel closes, and not on each change inside it.
    if (GameManager* gm = Gmanaj.get()) gm->SaveParam();
    playClick();
}

void MenuManager::tapHome(const std::string&) {
    // While a page change is running the tap requests no load, though the two-player flag below is
    // still cleared.
    if (!TransitionIncoming) {
        Show(home, false);
        Show(Parameter, false);
        // Cleared before TransfertData so that the GameManager receives false and the reloaded
        // menu does not start in survival.
        Survival = false;
        TransfertData();
        world().requestLoad(0);
    }
    // This comes after the copy above, so the GameManager's own flag has to be cleared by hand as
    // well.
    TwoPlayerSurvival = false;
    if (GameManager* gm = Gmanaj.get()) gm->TwoPlayerSurvival = false;
}

void MenuManager::tapMusic(const std::string&) {
    // The old state is what decides between stop and play, since the field is flipped before the
    // player is touched.
    bool wasOn = VolumeMusic;
    VolumeMusic = !VolumeMusic;
    if (SoundPlayer* s = source.get()) {
        if (wasOn)
            s->stop();
        else
            s->play();
    }
    SetVolume();
}

void MenuManager::tapEffects(const std::string&) {
    VolumeSoundEffect = !VolumeSoundEffect;
    // Passed on at once because playClick, playPress and playWrong test the GameManager's flag,
    // not this one; without it the change would be heard only after the next TransfertData.
    if (GameManager* gm = Gmanaj.get()) gm->VolumeSoundEffect = VolumeSoundEffect;
    SetVolume();
}

void MenuManager::tapGo(const std::string&) {
    go();
}

void MenuManager::tapQuit(const std::string&) {
    // A world can run without an app service, and then the tap does nothing.
    if (world().hasApp()) world().app().quit();
}

// Colours are numbered 0 to 14 for both fighters, so \"+\" on 14 returns to 0 and \"-\" on 0 goes
// to 14.
void MenuManager::tapColor(const std::string& n) {
    playClick();
    int step = n.back() == '+' ? 1 : -1;
    if (n.compare(0, 5, "skinB") == 0) {
        ColorBleu = Cycle(ColorBleu, step, 14);
        AssignColor(ColorBleu, true);
    } else {
        ColorRouge = Cycle(ColorRouge, step, 14);
        AssignColor(ColorRouge, false);
    }
}

void MenuManager::tapOtherGame(const std::string&) {
    openLink("otherGame");
}

}  // namespace game
