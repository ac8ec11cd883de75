/*
 * Handles pausing, continuing and leaving a match. Taps, the pause key and a lost focus all end in
 * runButton(), which picks the action from the name of the object pressed. Pausing stops the
 * clock, mutes the sound players and hides what would show over the pause screen, noting what it
 * hid; continuing restores exactly those items. Leaving stores a new survival best score before it
 * requests scene 0.
 */
#include "match/InGameManag.hpp"

#include "combat/Barre.hpp"
#include "engine/Picking.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/Components.hpp"
#include "match/SurvivalManage.hpp"

namespace game {

namespace {

// The score of the survival run under way: the first bar of "Survival Test"'s set-up.
float SurvivalScore(const World& w) {
    // Gives 0 when the object, its component or the bar is missing, so goHome() then stores no
    // score.
    GameObject* o = w.find("Survival Test");
    SurvivalManage* m = o ? o->get<SurvivalManage>() : nullptr;
    barre* b = m ? m->barre1.get() : nullptr;
    return b ? b->TimeRecord : 0;
}

}  // namespace

void inGameManag::OnStart() {
    gManag = GameManager::instance(world());
    Manager = gManag ? &gManag->gameObject() : nullptr;
    GameManager* gm = gManag.get();
    if (!gm) return;
    if (gm->VolumeMusic)
        if (SoundPlayer* music = source3.get()) {
            float intro = world().hasAudio() ? world().audio().clipLength(Intro.id) : 0;
            // The main track is due 0.08 seconds before the intro ends, so the two overlap
            // slightly: a 10 second intro gives a delay of 9.92.
            music->playDelayed(intro - 0.08f);
            music->playOneShot(Intro, 1.0f);
        }
    // Done through the volume, not the mute flag: resume() and goHome() unmute every player they
    // find, which would bring muted effects back.
    if (!gm->VolumeSoundEffect)
        for (SoundPlayer* p : {source1.get(), source2.get()})
            if (p) p->setVolume(0);
}

void inGameManag::FrameTick() {
    if (!world().hasInput()) return;
    Input& in = world().input();
    for (const Touch& t : in.frameTouches())
        if (t.phase == TouchPhase::Began) checkTouch(t.position);
    if (in.pressed(Key::Pause)) runButton(paused_ ? "Cont" : "PImCol");
    // The paused_ check keeps pause() from running again on each frame without focus. A second run
    // would empty the lists, find everything already hidden, and leave resume() nothing to
    // restore.
    if (in.suspended() && !paused_) runButton("PImCol");
}

void inGameManag::checkTouch(Vec2 screenPos) {
    if (GameObject* hit = PickAtScreen(world(), screenPos)) runButton(hit->name);
}

// Names other than these three do nothing, so any picked object can be passed in.
void inGameManag::runButton(const std::string& n) {
    if (n == "PImCol") pause();
    if (n == "Cont") resume();
    if (n == "HomeR") goHome();
}

void inGameManag::pause() {
    World& w = world();
    w.clock().timeScale = 0;
    paused_ = true;
    if (GameObject* p = Pause.get()) p->setActive(false);
    for (GameObject* p : {PausePanel.get(), PausePane2.get()})
        if (p) p->setActive(true);
    for (SoundPlayer* s : w.findAll<SoundPlayer>(true))
        s->setMute(true);
    hiddenObjects_.clear();
    // Only objects active now are noted, so an end-of-run screen that was not up yet does not
    // appear on continue. The images below follow the same rule through their enabled flag.
    for (Ref<GameObject>& r : HiddenByPause)
        if (GameObject* o = r.get(); o && o->activeSelf()) {
            o->setActive(false);
            hiddenObjects_.push_back(r);
        }
    // The on-screen sticks would draw over the pause screen.
    hiddenImages_.clear();
    for (ScreenImage* img : w.findAll<ScreenImage>(false))
        if (img->enabled) {
            img->enabled = false;
            hiddenImages_.push_back(img);
        }
}

void inGameManag::resume() {
    World& w = world();
    w.clock().timeScale = 1;
    paused_ = false;
    if (GameObject* p = Pause.get()) p->setActive(true);
    for (GameObject* p : {PausePanel.get(), PausePane2.get()})
        if (p) p->setActive(false);
    for (SoundPlayer* s : w.findAll<SoundPlayer>(true))
        s->setMute(false);
    // The references are checked again because an image or object may have gone since the pause.
    for (auto& img : hiddenImages_)
        if (ScreenImage* i = img.get()) i->enabled = true;
    hiddenImages_.clear();
    for (Ref<GameObject>& r : hiddenObjects_)
        if (GameObject* o = r.get()) o->setActive(true);
    hiddenObjects_.clear();
    // Taps made during the pause were for the pause screen: the sticks, which read the
    // physics ticks' touch list, must not get them once the clock runs again.
    if (w.hasInput()) w.input().beginTick();
}

void inGameManag::goHome() {
    World& w = world();
    GameManager* gm = gManag.get();
    if (gm && gm->Survival && w.hasSettings()) {
        float score = SurvivalScore(w);
        Settings& store = w.settings();
        // Written only when strictly higher, so an equal or lower score leaves the stored best
        // alone.
        if (score > store.getFloat(keys::kHighScore, 0)) store.setFloat(keys::kHighScore, score);
    }
    // Home can be pressed from the pause screen, where the time scale is 0, and the clock belongs
    // to the world rather than to this behaviour.
    w.clock().timeScale = 1;
    // The game state's own player survives the load: it must not stay muted by a pause.
    for (SoundPlayer* s : w.findAll<SoundPlayer>(true))
        s->setMute(false);
    w.requestLoad(0);
}

void inGameManag::Play() {
    // Starts the music player directly, without the intro or the delay used in OnStart().
    if (SoundPlayer* p = source3.get()) p->play();
}

void inGameManag::Describe(TypeBuilder<inGameManag>& t) {
    t.field("Pause", &inGameManag::Pause, "the pause button")
        .field("Home", &inGameManag::Home, "the home button")
        .field("PausePanel", &inGameManag::PausePanel, "the pause screen")
        .field("PausePane2", &inGameManag::PausePane2, "the pause screen's buttons")
        .field("source1", &inGameManag::source1, "a sound-effect player")
        .field("source2", &inGameManag::source2, "a sound-effect player")
        .field("source3", &inGameManag::source3, "the music player")
        .field("Intro", &inGameManag::Intro, "the music's intro")
        .field("HiddenByPause", &inGameManag::HiddenByPause,
               "shown over the match, hidden while it is paused (the end-of-run screen)")
        .method("Play", &inGameManag::Play);
}

}  // namespace game
