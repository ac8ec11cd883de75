/*
 * Drives a fighter's bar from PhysicsTick in a fixed order: resume a continued run, note life
 * changes, show or hide the labels, count down to a reload, end the round at zero life, redraw.
 * STOP keeps processEnd from running again on later ticks until continueRun clears it. processEnd
 * splits by mode: a duel shows the shared banner and reloads the scene after a delay, while a
 * survival run stores its record and opens endScreen, which waits for a touch handled by
 * finPartie.
 */
#include "combat/Barre.hpp"

#include <cmath>

#include "combat/HitReport.hpp"
#include "combat/LethalZone.hpp"
#include "combat/RunOffers.hpp"
#include "combat/Skinad.hpp"
#include "engine/Picking.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Settings.hpp"
#include "state/LayersAndTags.hpp"
#include "state/ScoreText.hpp"

namespace game {

namespace {

// Alpha of every sprite and text label on an object (colour kept).
void SetAlpha(GameObject* o, float alpha) {
    if (!o) return;
    if (auto* s = o->get<Sprite>()) s->color.a = alpha;
    if (auto* t = o->get<TextLabel>()) t->color.a = alpha;
}

// A text label wins over a sprite on the same object. A missing object gives 0, which PhysicsTick
// reads as already hidden.
float GetAlpha(GameObject* o) {
    if (!o) return 0;
    if (auto* t = o->get<TextLabel>()) return t->color.a;
    if (auto* s = o->get<Sprite>()) return s->color.a;
    return 0;
}

void Freeze(World& w, const char* name) {
    if (GameObject* o = w.find(name))
        if (auto* rb = o->get<RigidBody>()) rb->setConstraints(Constraints::FreezeAll);
}
}  // namespace

// Shared by the end screen, which freezes the parts, and by continueRun and the course generator,
// which release them. Parts without a body of their own are skipped.
void SetSkinadConstraints(World& w, Constraints c) {
    for (skinad* part : w.findAll<skinad>(true))
        if (auto* rb = part->gameObject().get<RigidBody>()) rb->setConstraints(c);
}

// Without settings the best reads as 0 and storeBest does nothing, so the bar still works but
// keeps no record.
float barre::storedBest() const {
    return world().hasSettings() ? world().settings().getFloat(keys::kHighScore, 0) : 0;
}
void barre::storeBest(float v) {
    if (world().hasSettings()) world().settings().setFloat(keys::kHighScore, v);
}

void barre::OnStart() {
    OptionPlay = GameManager::instance(world());
    if (!SurvivalModeOff)
        if (TextLabel* h = highScore.get()) h->text = "Best Score : " + ScoreText(storedBest());
    TimeDisappeair = 100;
    // The height is remembered because PhysicsTick rewrites the whole scale on each tick.
    HeightBarre = gameObject().localScale().y;
    EndMessage = Find("EndMessage");
}

// Undoes endScreen: clears its texts, hides its buttons and frees the bodies. It revives the
// fighters of the bars it finds, not just this one's, and clears STOP so that a later death can
// end the run again.
void barre::continueRun() {
    RewardDisplay = false;
    if (TextLabel* s = score.get()) s->color.a = 1;
    if (TextLabel* t = scoreText.get()) t->text = "";
    if (TextLabel* t = bestScoreText.get()) t->text = "";
    for (GameObject* o : world().findAllByName("Watch Video", true))
        o->setActive(false);
    for (GameObject* o : world().findAllByName("Replay Survival", true))
        o->setActive(false);
    SetSkinadConstraints(world(), Constraints::None);
    for (GameObject* o : world().findWithTag(tag::kErasable, false))
        o->setActive(false);
    for (barre* b : world().findAll<barre>(false)) {
        if (CharHP* hp = b->CharacterHp.get()) hp->Hp = 1;
        // Matching the memo to the refilled life keeps the refill from counting as a change.
        b->HpMemo = 1;
        b->STOP = false;
    }
}

void barre::PhysicsTick() {
    if (RewardDisplay) continueRun();
    CharHP* life = CharacterHp.get();
    GameManager* gm = OptionPlay.get();
    bool bars = gm && gm->HealthBar;
    if (life) {
        // A life change restarts the 100 tick label time. HpMemo begins at 0, so a fighter
        // starting with full life also triggers this on the first tick.
        if (life->Hp != HpMemo) TimeDisappeair = 100;
        HpMemo = life->Hp;
    }
    bool hide = true;
    if (TimeDisappeair > 0) {
        TimeDisappeair -= 1;
        if (bars) {
            if (GetAlpha(TexteRouge.get()) != 1) {
                SetAlpha(TexteVert.get(), 1);
                SetAlpha(TexteRouge.get(), 1);
            }
            // With bars off, a hit that leaves more than 0.1 is healed at once: 0.7 goes back to 1
            // in the same tick, while 0.05 stays. The memo is set too, so the healing is not taken
            // for a new change.
            hide = false;
        } else if (life && life->Hp > 0.1f) {
            life->Hp = 1;
            HpMemo = 1;
        }
    }
    if (hide && GetAlpha(TexteRouge.get()) > 0) {
        SetAlpha(TexteVert.get(), 0);
        SetAlpha(TexteRouge.get(), 0);
    }
    // The value 1 means idle. A duel end sets 200, and 198 ticks later the count reaches 2 and
    // asks for the reload once; it then rests at 1.
    if (timeToReset > 1) {
        timeToReset -= 1;
        if (timeToReset == 2) world().requestLoad(world().activeSceneName());
    }
    if (life && life->Hp <= 0) {
        // Hits can push life below zero; it is brought back to 0 so the bar below never gets a
        // negative width.
        life->Hp = 0;
        if (!STOP) processEnd();
        if (world().hasInput())
            for (const Touch& t : world().input().tickTouches())
                if (t.phase == TouchPhase::Began) finPartie(t.position);
    }
    if (!SurvivalModeOff)
        if (TextLabel* s = score.get()) s->text = ScoreText(std::round(TimeRecord));
    float hp = life ? life->Hp : 0;
    // Moving the centre by half the lost width holds the left edge still, for a shape one unit
    // wide: at life 0.6 the centre is -0.2 and the left edge -0.5, the same as at full life.
    gameObject().setLocalPosition({hp * 0.5f - 0.5f, 0, gameObject().localPosition().z});
    gameObject().setLocalScale({hp, HeightBarre, 1});
}

void barre::processEnd() {
    World& w = world();
    GameManager* gm = OptionPlay.get();
    EndCause cause = EndCause::Life;
    EventSide dead = EventSide::Unknown;
    // The search for the zone that ended the round is made only when there are game events to
    // report to; the cause stays Life unless a zone claims it.
    if (GameEvents::Of(w)) {
        w.forEachObject([&](GameObject* o) {
            if (auto* z = o->get<LethalZone>())
                if (z->endedRound()) cause = EndCause::Zone;
        });
        if (CharHP* hp = CharacterHp.get())
            dead = FighterSide(hp->gameObject(), playerOne ? EventSide::Red : EventSide::Blue);
        EmitDeath(w, dead, cause);
    }
    Freeze(w, "Tete");
    if (gm && gm->TwoPlayerSurvival) {
        Freeze(w, "Tete (3)");
        SetAlpha(score ? &score->gameObject() : nullptr, 0);
        barre* partner = AutreJoueurVie.get();
        float partnerRecord = partner ? partner->TimeRecord : 0;
        if (partnerRecord > storedBest()) storeBest(TimeRecord);
        gm->AddSkinRandom();
        endScreen(partnerRecord);
    } else if (SurvivalModeOff) {
        Freeze(w, "Tete (3)");
        GameObject* banner = EndMessage.get();
        Sprite* bs = banner ? banner->get<Sprite>() : nullptr;
        // The banner is shared by both duel bars, and its enabled sprite marks the round as
        // decided. If the second fighter also dies, its bar finds the banner showing and counts no
        // second victory.
        if (bs && !bs->enabled) {
            w.forEachObject([](GameObject* o) {  // every zone, without a list
                if (o->destroyed()) return;
                for (auto& c : o->components())
                    if (auto* z = dynamic_cast<LethalZone*>(c.get())) z->disableColliders();
            });
            bs->enabled = true;
            GameObject* head = w.find(playerOne ? "Tete" : "Tete (3)");
            Sprite* hs = head ? head->get<Sprite>() : nullptr;
            // The banner takes the head's colour at full alpha, so a faded head still gives a
            // readable message; without a head sprite it keeps its own.
            if (hs) bs->color = hs->color.withAlpha(1);
            timeToReset = 200;
            if (gm) {
                gm->nombreParty += 1;  // the rating prompt counts rounds played
                if (playerOne) {
                    gm->GaucheVictory += 1;
                    gm->AddSkinRandom();
                } else {
                    gm->DroiteVictory += 1;
                }
                EmitRound(w, playerOne ? EventSide::Blue : EventSide::Red, cause, gm->GaucheVictory,
                          gm->DroiteVictory);
            }
        }
        // Set even when the other bar had already decided the round, or this bar would come back
        // here on the next tick.
        STOP = true;
        return;
    }
    // Survival end (survival bars only).
    STOP = true;
    // Zero keeps the reload countdown from running, so the end screen stays until the player picks
    // something.
    timeToReset = 0;
    if (TextLabel* s = score.get()) s->color.a = 0;
    // The record is stored before EmitRun and endScreen read the best back: a run of 52 against a
    // best of 40 is shown with 52 in both places.
    if (TimeRecord > storedBest()) storeBest(TimeRecord);
    if (gm) gm->AddSkinRandom();
    EmitRun(w, TimeRecord, storedBest());
    endScreen(TimeRecord);
}

// Keeps the two labels it fills in scoreText and bestScoreText so that continueRun can empty them
// later.
void barre::endScreen(float record) {
    World& w = world();
    if (GameObject* o = w.find("Text Score"))
        if ((scoreText = o->get<TextLabel>())) scoreText->text = "Score : " + ScoreText(record);
    if (GameObject* o = w.find("Best Text Score"))
        if ((bestScoreText = o->get<TextLabel>()))
            bestScoreText->text = "Best Score : " + ScoreText(storedBest());
    // The system is held as a plain Behaviour, so its offers are reached by a cast; an empty
    // reference or a type without RunOffers gives null, and no video button appears.
    RunOffers* offers = dynamic_cast<RunOffers*>(survivalSystem.get());
    w.forEachObject([&](GameObject* o) {
        if (!o->get<Sprite>() && !o->get<TextLabel>()) return;
        if (o->name == "Replay Survival") o->setActive(true);
        if (o->name == "Watch Video" && offers && offers->NumberReset > 0) {
            o->setActive(true);
            // An offer is used up when its button is shown, not when it is pressed.
            offers->NumberReset -= 1;
        }
    });
    for (GameObject* o : w.findWithTag(tag::kErasable, false))
        o->setActive(false);
    SetSkinadConstraints(w, Constraints::FreezeAll);
}

// Acts on the name of the object under the touch; a touch on nothing, or on another object, is
// ignored.
void barre::finPartie(Vec2 screenPos) {
    GameObject* hit = PickAtScreen(world(), screenPos);
    if (!hit) return;
    if (hit->name == "Watch Video") {
        // The advert controller's rewarded video sets RewardDisplay when it pays out; until
        // adverts exist, the offer is only noted.
        LogInfo("rewarded video requested (no advert controller yet)");
    } else if (hit->name == "Replay Survival") {
        world().requestLoad(world().activeSceneName());
    }
}

void barre::Describe(TypeBuilder<barre>& t) {
    t.field("CharacterHp", &barre::CharacterHp, "the watched life record")
        .field("TexteVert", &barre::TexteVert)
        .field("TexteRouge", &barre::TexteRouge)
        .field("SurvivalModeOff", &barre::SurvivalModeOff, "a duel bar (no score)")
        .field("playerOne", &barre::playerOne, "this bar's zero life makes the blue fighter win")
        .field("timeToReset", &barre::timeToReset)
        .field("score", &barre::score)
        .field("highScore", &barre::highScore)
        .field("AutreJoueurVie", &barre::AutreJoueurVie, "the partner's bar in two-player survival")
        .field("survivalSystem", &barre::survivalSystem);
}

}  // namespace game
