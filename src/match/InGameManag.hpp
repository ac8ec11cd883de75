// The in-match menu: pause, continue and home buttons, the match music with its intro, and
// silencing the effect players when sound effects are off. Escape or a controller's Start
// presses pause (and continue while paused); losing the focus pauses.
#pragma once

#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"

namespace game {

class inGameManag : public Behaviour {
  public:
    Ref<GameObject> Pause;
    Ref<GameObject> Home;
    Ref<GameObject> PausePanel, PausePane2;
    Ref<SoundPlayer> source1, source2;  // sound-effect players
    Ref<SoundPlayer> source3;           // the music
    Ref<GameManager> gManag;
    ClipRef Intro;
    Ref<GameObject> Manager;
    // Shown over the match but under the pause screen (the end-of-run screen): hidden while
    // the game is paused, back as they were on continue.
    std::vector<Ref<GameObject>> HiddenByPause;

    void OnStart() override;
    void FrameTick() override;
    void checkTouch(Vec2 screenPos);
    // Runs the rows for a button's object name.
    void runButton(const std::string& name);
    void Play();
    bool paused() const { return paused_; }
    static void Describe(TypeBuilder<inGameManag>& t);

  private:
    void pause();
    void resume();
    void goHome();
    bool paused_ = false;
    std::vector<Ref<ScreenImage>> hiddenImages_;
    std::vector<Ref<GameObject>> hiddenObjects_;
};

}  // namespace game
