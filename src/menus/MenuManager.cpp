/*
 * Holds the menu's working copy of the player's choices and keeps the scene's pictures and labels
 * in step with it. Shortly after the start, takeData copies the choices in from the GameManager;
 * TransfertData copies them back before a scene change. Each frame, new touches and the pause key
 * become a button name or tag for runButton, whose handlers typically change a field and then call
 * the matching Set method to redraw it. A match starts through StartGameInit, which copies the
 * choices out and then leaves the load to ChangeScene.
 */
#include "menus/MenuManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/App.hpp"
#include "menus/MenuMarkers.hpp"
#include "menus/MenuTables.hpp"
#include "state/Catalogue.hpp"
#include "state/LayersAndTags.hpp"
#include "state/Markers.hpp"

namespace game {

namespace {

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
// A list shorter than expected is accepted: the missing entries are skipped, so a scene may fill
// in only some of the icons.
void ShowAt(const std::vector<Ref<GameObject>>& list, size_t i, bool on) {
    if (i < list.size()) Show(list[i], on);
}

}  // namespace

void MenuManager::OnStart() {
    for (auto& o : MainPage)
        Show(o, true);
    // The method is found by its name, so this string must match the one registered in Describe.
    // The same holds for the other Invoke calls.
    Invoke("takeData", 0.1f);
}

void MenuManager::takeData() {
    // Cleared before the early return below, so the home button works even when there is no
    // GameManager.
    TransitionIncoming = false;
    Gmanaj = GameManager::instance(world());
    GameManager* gm = Gmanaj.get();
    if (!gm) {
        LogWarning("menu: no game state (object \"GameManager\"); the menu keeps its defaults");
        return;
    }
    // From here on the menu changes its own fields, and the GameManager sees most changes only at
    // TransfertData. A new choice therefore needs a line in both methods, or it is lost when the
    // scene changes.
    SkinBleu = gm->AccesorieB;
    ArmeBleu = gm->weaponB;
    ColorBleu = gm->player1Skin;
    RealBlueColor = gm->skinColor;
    outline1 = gm->Outline1;
    SkinRouge = gm->AccesorieR;
    ArmeRouge = gm->weaponR;
    ColorRouge = gm->player2Skin;
    RealRedColor = gm->skinColor2;
    outline2 = gm->Outline2;
    VolumeMusic = gm->VolumeMusic;
    VolumeSoundEffect = gm->VolumeSoundEffect;
    OnePlayer = gm->OnePlayer;
    Survival = gm->Survival;
    TwoPlayerSurvival = gm->TwoPlayerSurvival;
    BarreDeVie = gm->HealthBar;
    AiLevel = gm->AiLevel;
    RandomSameWeapon = gm->RandomSameWeapon;
    LeftUser = gm->LeftUser;
    mapBattle = gm->map;
    mapSurvival = gm->mapSurvival;
    BlueVerrou = gm->BlueVerrou;
    SkinNumber = gm->SkinNumber;
    // The music is started or stopped only now because the stored choice is not known any earlier.
    if (SoundPlayer* s = source.get()) {
        if (VolumeMusic)
            s->play();
        else
            s->stop();
    }
    SetVolume();
    // These three counters return to zero on each visit to the menu, so nothing from earlier
    // matches carries over.
    gm->nombreParty = 0;
    gm->GaucheVictory = 0;
    gm->DroiteVictory = 0;
    SetOutline(true, outline1);
    SetOutline(false, outline2);
}

// The reverse of takeData, except for SkinNumber, which the menu reads but does not write back.
// Without a GameManager the choices are not passed on.
void MenuManager::TransfertData() {
    GameManager* gm = Gmanaj.get();
    if (!gm) return;
    gm->AccesorieB = SkinBleu;
    gm->weaponB = ArmeBleu;
    gm->player1Skin = ColorBleu;
    gm->skinColor = RealBlueColor;
    gm->Outline1 = outline1;
    gm->AccesorieR = SkinRouge;
    gm->weaponR = ArmeRouge;
    gm->player2Skin = ColorRouge;
    gm->skinColor2 = RealRedColor;
    gm->Outline2 = outline2;
    gm->VolumeMusic = VolumeMusic;
    gm->VolumeSoundEffect = VolumeSoundEffect;
    gm->OnePlayer = OnePlayer;
    gm->Survival = Survival;
    gm->TwoPlayerSurvival = TwoPlayerSurvival;
    gm->HealthBar = BarreDeVie;
    gm->AiLevel = AiLevel;
    gm->RandomSameWeapon = RandomSameWeapon;
    gm->LeftUser = LeftUser;
    gm->map = mapBattle;
    gm->mapSurvival = mapSurvival;
    gm->BlueVerrou = BlueVerrou;
}

// Each touch that began this frame is handled, so two fingers can press two buttons at once. The
// key comes after the touches and so acts on the page they leave behind.
void MenuManager::FrameTick() {
    if (!world().hasInput()) return;
    Input& in = world().input();
    for (const Touch& t : in.frameTouches())
        if (t.phase == TouchPhase::Began) checkTouch(t.position);
    if (in.pressed(Key::Pause)) back();
}

void MenuManager::checkTouch(Vec2 screenPos) {
    GameObject* hit = TouchedObject(*this, screenPos);
    if (!hit) return;
    // Both name and tag are passed because some rows of the button table match on one and some on
    // the other.
    runButton(hit->name, hit->tag);
}

// Escape (or a controller's Start) goes one page back: options, then the first page.
void MenuManager::back() {
    GameObject* panel = ParamPanel.get();
    // The panel is tested first because it counts as a page of its own. Going through runButton
    // gives the key the same effect as a tap, including the save when the options close.
    if (panel && panel->activeSelf()) {
        runButton("Return", "");
        return;
    }
    GameObject* h = home.get();
    // On a page where the home button is not visible the key does nothing. The empty name leaves
    // only the rows that match by tag.
    if (h && h->activeInHierarchy()) runButton("", tag::kHomeButton);
}

// The flag is read from the GameManager, not from this class, so with no GameManager there is no
// sound. playPress and playWrong follow the same rule.
void MenuManager::playClick(float volume) {
    GameManager* gm = Gmanaj.get();
    if (gm && gm->VolumeSoundEffect)
        if (SoundPlayer* s = source.get()) s->playOneShot(clickSound, volume);
}

void MenuManager::playPress() {
    GameManager* gm = Gmanaj.get();
    if (gm && gm->VolumeSoundEffect)
        if (SoundPlayer* s = source.get()) s->playOneShot(ButtonPress1, 0.4f);
}

void MenuManager::playWrong() {
    GameManager* gm = Gmanaj.get();
    if (gm && gm->VolumeSoundEffect)
        if (SoundPlayer* s = source.get()) s->playOneShot(wrongSound, 1.0f);
}

// The key is looked up in the project's links, so an address can change without touching the code.
// A missing one is logged and nothing opens.
void MenuManager::openLink(const char* key) {
    std::string url = world().link(key);
    if (url.empty()) {
        LogWarning(std::string("menu: no address for the link \"") + key + "\" in project.json");
        return;
    }
    // The app service opens web addresses only, never through a shell.
    if (world().hasApp()) world().app().openUrl(url);
}

void MenuManager::ShowRewardVideo() {
    LogInfo("menu: a rewarded video would unlock this accessory (no advert controller yet)");
}

// The icons come in pairs, on then off, with music at 0 and 1 and effects at 2 and 3. One of each
// pair shows at a time, so the order of the list in the scene matters.
void MenuManager::SetVolume() {
    ShowAt(SoundIcon, 0, VolumeMusic);
    ShowAt(SoundIcon, 1, !VolumeMusic);
    ShowAt(SoundIcon, 2, VolumeSoundEffect);
    ShowAt(SoundIcon, 3, !VolumeSoundEffect);
}

// Only the sprite is switched; the object stays active, so AssignColor can still recolour a hidden
// outline.
void MenuManager::SetOutline(bool player1, bool on) {
    if (GameObject* o = (player1 ? outlineBleu : outlineRouge).get())
        if (auto* s = o->get<Sprite>()) s->enabled = on;
}

void MenuManager::SetHealthBar(bool on) {
    Show(CoeurActive, on);
    Show(CoeurDesactive, !on);
    // In survival the health bar is not a choice: the flag is forced to true and the button is
    // hidden.
    if (Survival) {
        BarreDeVie = true;
        Show(CoeurBouton, false);
    }
}

void MenuManager::SetRandomSameWeapon(bool on) {
    ShowAt(RandSameAffichage, 0, on);
    ShowAt(RandSameAffichage, 1, !on);
}

// The order is the reverse of the same-random pair: entry 0 shows when the option is off
// (right-handed), entry 1 when it is on.
void MenuManager::SetLeftOption(bool on) {
    ShowAt(LeftUserAffichage, 0, !on);
    ShowAt(LeftUserAffichage, 1, on);
}

void MenuManager::SetMap(int32_t number, bool /*survivalFlag*/) {
    // Survival overrides the argument: with mapSurvival 3 and number 5, arena 3 is shown.
    int32_t wanted = Survival ? mapSurvival : number;
    // Each marker's object is switched one way or the other, so a number that no marker has leaves
    // no preview showing.
    for (game::map* m : world().findAll<game::map>(true))
        m->gameObject().setActive(m->MapNum == wanted);
}

// Turns off all of the fighter's accessory pictures, then turns on those with the wanted number,
// so a number without a picture shows none. The lambda takes the markers as auto because the two
// fighters use different marker types.
void MenuManager::SetSkin(bool player1, int32_t number) {
    auto apply = [&](auto markers, const Color& tint) {
        for (auto* m : markers)
            if (auto* s = m->gameObject().template get<Sprite>()) s->enabled = false;
        for (auto* m : markers)
            if (m->num == number)
                if (auto* s = m->gameObject().template get<Sprite>()) {
                    if (number == 1) s->color = tint;  // accessory 1 takes the body colour
                    s->enabled = true;
                }
    };
    // The tint comes from the stored body colour, so that has to be up to date before this method
    // is called.
    if (player1)
        apply(world().findAll<game::SkinBleu>(false), RealBlueColor);
    else
        apply(world().findAll<game::SkinRouge>(false), RealRedColor);
    if (SkinManager* c = skinManag.get()) c->activeSkin();
}

void MenuManager::SetWeapon(bool player1, int32_t number) {
    // A number the catalogue has no row for shows a blank label and no picture.
    const WeaponRow* row = Catalogue::Of(world()).weapon(number);
    const std::string text = row ? row->label : " ";
    // The fallback size goes with the blank label, so the text box keeps a valid size when there
    // is no row.
    const float fontSize = row ? row->fontSize : 29;
    auto apply = [&](auto markers) {
        for (auto* m : markers)
            if (auto* s = m->gameObject().template get<Sprite>()) s->enabled = m->num == number;
    };
    if (player1)
        apply(world().findAll<game::ArmeBleu>(false));
    else
        apply(world().findAll<game::ArmeRouge>(false));
    if (TextLabel* t = (player1 ? WeaponBlueText : WeaponRedText).get()) {
        t->text = text;
        t->fontSize = fontSize;
    }
    // Both labels go back to white, not just the one whose weapon changed.
    for (TextLabel* t : {WeaponBlueText.get(), WeaponRedText.get()})
        if (t) t->color = Color::White();
    // The same-random option is offered only while both fighters have weapon 0. With blue on 0 and
    // red on 2 the button is hidden.
    if (ArmeBleu == 0 && ArmeRouge == 0) {
        Show(RandSameButton, true);
        SetRandomSameWeapon(RandomSameWeapon);
    } else {
        Show(RandSameButton, false);
        // The choice is cleared and not just hidden, so it cannot act unseen; when both weapons
        // return to 0 the option comes back switched off.
        RandomSameWeapon = false;
        SetRandomSameWeapon(false);
    }
}

// The colour is stored before the accessory is redrawn, because SetSkin tints from the stored
// value.
void MenuManager::AssignColor(int32_t index, bool player1) {
    Color c = BodyColor(index);
    if (Sprite* s = (player1 ? spritePerso1 : spritePerso2).get()) s->color = c;
    (player1 ? RealBlueColor : RealRedColor) = c;
    // Accessory 1 is the one drawn in the body colour, so it needs a redraw here; the others keep
    // their own colours.
    if ((player1 ? SkinBleu : SkinRouge) == 1) SetSkin(player1, 1);
    // Colour 14 gets a white outline and every other index a black one.
    if (GameObject* o = (player1 ? outlineBleu : outlineRouge).get())
        if (auto* s = o->get<Sprite>()) s->color = index == 14 ? Color::White() : Color::Black();
}

// The flag makes tapHome skip its scene load while the overlay is up. TransitionEnd is due half a
// second later.
void MenuManager::SetTransition() {
    TransitionIncoming = true;
    Show(Transition, true);
    Invoke("TransitionEnd", 0.5f);
}

// The choices are copied now, not when the scene changes 0.4 s later, so a menu field changed in
// between is not part of this copy.
void MenuManager::StartGameInit() {
    TransfertData();
    Invoke("ChangeScene", 0.4f);
}

// Scene 1 is requested here, while tapHome requests scene 0 to get back to the menu.
void MenuManager::ChangeScene() {
    world().requestLoad(1);
}

void MenuManager::SetArrowMap(bool state) {
    ShowAt(ArrowMap, 0, state);
    ShowAt(ArrowMap, 1, state);
}

void MenuManager::Describe(TypeBuilder<MenuManager>& t) {
    using M = MenuManager;
    // The methods at the end of this list are registered so that they can be called by name;
    // removing or renaming one breaks the Invoke calls that use it.
    t.field("MainPage", &M::MainPage, "objects of the first page")
        .field("MapModeSelection", &M::MapModeSelection, "the arena chooser")
        .field("PLayer1Selection", &M::PLayer1Selection, "the blue fighter's panel")
        .field("PLayer2Selection", &M::PLayer2Selection, "the red fighter's panel")
        .field("AddPlayerSurvivalMode", &M::AddPlayerSurvivalMode,
               "survival's second-player button")
        .field("AddPlayerText", &M::AddPlayerText,
               "its label: adds the second player, or takes the partner away")
        .field("Transition", &M::Transition, "the page-change overlay")
        .field("TransitionScene", &M::TransitionScene, "the scene-change overlay")
        .field("outlineBleu", &M::outlineBleu, "the blue fighter's outline preview")
        .field("outlineRouge", &M::outlineRouge)
        .field("SoundIcon", &M::SoundIcon, "music on, music off, effects on, effects off")
        .field("source", &M::source, "plays the menu music and the button sounds")
        .field("wrongSound", &M::wrongSound)
        .field("clickSound", &M::clickSound)
        .field("ButtonPress1", &M::ButtonPress1)
        .field("CoeurBouton", &M::CoeurBouton, "the health-bar button")
        .field("CoeurActive", &M::CoeurActive)
        .field("CoeurDesactive", &M::CoeurDesactive)
        .field("textLevelAi", &M::textLevelAi, "label of the computer-level button")
        .field("AiLevelButton", &M::AiLevelButton)
        .field("RandSameAffichage", &M::RandSameAffichage, "shown when same-random is on, off")
        .field("RandSameButton", &M::RandSameButton)
        .field("LeftUserAffichage", &M::LeftUserAffichage, "shown when right-handed, left-handed")
        .field("LeftUserButton", &M::LeftUserButton)
        .field("ArrowMap", &M::ArrowMap, "the two arena arrows")
        .field("home", &M::home)
        .field("Parameter", &M::Parameter, "the options button")
        .field("ReturnPar", &M::ReturnPar, "closes the options panel")
        .field("ParamPanel", &M::ParamPanel, "the options panel")
        .field("WeaponBlueText", &M::WeaponBlueText)
        .field("WeaponRedText", &M::WeaponRedText)
        .field("spritePerso1", &M::spritePerso1, "body preview of the blue fighter")
        .field("spritePerso2", &M::spritePerso2)
        .field("SoundButton", &M::SoundButton, "the two sound buttons of the first page")
        .field("skinManag", &M::skinManag, "the accessory catalogue")
        .field("SkinBleu", &M::SkinBleu)
        .field("ArmeBleu", &M::ArmeBleu)
        .field("ColorBleu", &M::ColorBleu)
        .field("outline1", &M::outline1)
        .field("SkinRouge", &M::SkinRouge)
        .field("ArmeRouge", &M::ArmeRouge)
        .field("ColorRouge", &M::ColorRouge)
        .field("outline2", &M::outline2)
        .field("AiLevel", &M::AiLevel)
        .field("mapBattle", &M::mapBattle)
        .field("mapSurvival", &M::mapSurvival)
        .method("takeData", &M::takeData)
        .method("TransitionEnd", &M::TransitionEnd)
        .method("StartGameInit", &M::StartGameInit)
        .method("ChangeScene", &M::ChangeScene);
}

}  // namespace game
