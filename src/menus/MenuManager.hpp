// The main menu: the first page (mode buttons), the selection page (arena, both fighters'
// weapon, accessory, colour and outline, switches) and the options panel. It keeps working
// copies of the game state's choices, shows them on the preview objects, reacts to taps on
// named buttons and hands the choices back to the game state before the match loads.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"
#include "state/SkinManager.hpp"

namespace game {

class MenuManager : public Behaviour {
  public:
    // Scene references.
    std::vector<Ref<GameObject>> MainPage;
    Ref<GameObject> MapModeSelection;
    Ref<GameObject> PLayer1Selection, PLayer2Selection;
    Ref<GameObject> AddPlayerSurvivalMode;
    Ref<TextLabel> AddPlayerText;  // its label: what a tap on it does now
    Ref<GameObject> Transition, TransitionScene;
    Ref<GameObject> outlineBleu, outlineRouge;
    std::vector<Ref<GameObject>> SoundIcon;  // music on, music off, effects on, effects off
    Ref<SoundPlayer> source;
    ClipRef wrongSound, clickSound, ButtonPress1;
    Ref<GameObject> CoeurBouton, CoeurActive, CoeurDesactive;
    Ref<TextLabel> textLevelAi;
    Ref<GameObject> AiLevelButton;
    std::vector<Ref<GameObject>> RandSameAffichage;  // on, off
    Ref<GameObject> RandSameButton;
    std::vector<Ref<GameObject>> LeftUserAffichage;  // right-handed, left-handed
    Ref<GameObject> LeftUserButton;
    std::vector<Ref<GameObject>> ArrowMap;
    Ref<GameObject> home, Parameter, ReturnPar, ParamPanel;
    Ref<TextLabel> WeaponBlueText, WeaponRedText;
    Ref<Sprite> spritePerso1, spritePerso2;
    std::vector<Ref<GameObject>> SoundButton;
    Ref<SkinManager> skinManag;

    // Working copies of the game state's configuration.
    int32_t SkinBleu = 0, ArmeBleu = 0, ColorBleu = 0;
    Color RealBlueColor;
    bool outline1 = false;
    int32_t SkinRouge = 0, ArmeRouge = 0, ColorRouge = 0;
    Color RealRedColor;
    bool outline2 = false;
    bool VolumeMusic = false, VolumeSoundEffect = false;
    bool OnePlayer = false, Survival = false, TwoPlayerSurvival = false;
    bool BarreDeVie = false;
    int32_t AiLevel = 0;
    bool RandomSameWeapon = false, LeftUser = false;
    int32_t mapBattle = 0, mapSurvival = 0;
    bool BlueVerrou = false;
    int32_t SkinNumber = 0;  // read only: never written back

    Ref<GameManager> Gmanaj;
    bool TransitionIncoming = false;  // input lock while a page transition runs

    void OnStart() override;
    void FrameTick() override;
    void takeData();
    void checkTouch(Vec2 screenPos);
    // Runs the button rows for a collider's object name and tag, in the table's order.
    void runButton(const std::string& name, const std::string& tag);

    void SetVolume();
    void SetOutline(bool player1, bool on);
    void SetHealthBar(bool on);
    void SetRandomSameWeapon(bool on);
    void SetLeftOption(bool on);
    void SetMap(int32_t number, bool survivalFlag);
    void SetSkin(bool player1, int32_t number);
    void SetWeapon(bool player1, int32_t number);
    void AssignColor(int32_t index, bool player1);
    void SetTransition();
    void TransitionEnd() { TransitionIncoming = false; }
    void TransfertData();
    void StartGameInit();
    void ChangeScene();
    void SetArrowMap(bool state);

    static void Describe(TypeBuilder<MenuManager>& t);

    // A button row: the collider's object name (or tag) it answers and what it does; the
    // handler gets the touched object's name.
    struct Button {
        const char* key;
        bool byTag;
        void (MenuManager::*run)(const std::string& name);
    };
    static const std::vector<Button>& Buttons();

  private:
    void tapLock(const std::string& n);
    void tapHealthBar(const std::string& n);
    void tapAiLevel(const std::string& n);
    void tapVideoChannel(const std::string& n);
    void tapOutline(const std::string& n);
    void tapRandomSame(const std::string& n);
    void tapLeftHanded(const std::string& n);
    void tapMap(const std::string& n);
    void tapAccessory(const std::string& n);
    void tapAddPlayer(const std::string& n);
    void tapSurvival(const std::string& n);
    void tapOnePlayer(const std::string& n);
    void tapTwoPlayers(const std::string& n);
    void tapWeapon(const std::string& n);
    void tapOptions(const std::string& n);
    void tapCloseOptions(const std::string& n);
    void tapHome(const std::string& n);
    void tapMusic(const std::string& n);
    void tapEffects(const std::string& n);
    void tapGo(const std::string& n);
    void tapQuit(const std::string& n);
    void tapColor(const std::string& n);
    void tapOtherGame(const std::string& n);

    // Mode buttons and "Go".
    void chooseOnePlayer();
    void chooseTwoPlayers();
    void chooseSurvival();
    void addPlayer();
    void commonRefresh(bool aiButton);
    void refreshFighters();   // weapon, accessory and colour of both fighters
    void leaveFirstPage();    // the sound buttons go, two-player survival is off
    void showPartnerLabel();  // the second-player button says whether it adds or removes
    void go();
    bool choicesAvailable() const;
    // Feedback sounds, only with sound effects on.
    void playClick(float volume = 0.2f);
    void playPress();
    void playWrong();
    void openLink(const char* key);
    // The advert controller's rewarded video; its payout unlocks the accessory on show.
    void ShowRewardVideo();
    void back();
};

}  // namespace game
