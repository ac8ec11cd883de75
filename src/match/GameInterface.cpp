/*
 * Stands between plain value structs and the live world. A match choice is written into the game
 * state, content questions are answered from the catalogue, and fighters, round and survival run
 * are copied out as snapshots. Nothing is kept between calls: objects are looked up again in the
 * world each time, so an answer holds for the scene loaded at that moment. Where an object is
 * absent, the snapshot keeps its default or the answer is false or empty.
 */
#include "match/GameInterface.hpp"

#include <algorithm>

#include "combat/Barre.hpp"
#include "combat/CharHP.hpp"
#include "combat/LethalZone.hpp"
#include "combat/UnitLife.hpp"
#include "engine/platform/Settings.hpp"
#include "fighter/Pied.hpp"
#include "fighter/PlayerDirection.hpp"
#include "match/GameBegin.hpp"
#include "match/SurvivalManage.hpp"
#include "match/WeaponChoose.hpp"
#include "state/Catalogue.hpp"
#include "state/GameManager.hpp"
#include "weapons/WeaponBase.hpp"

namespace game {

bool GameInterface::apply(const MatchChoice& c) const {
    GameManager* gm = GameManager::instance(w_);
    if (!gm) return false;
    // Worked out first because the arena number has two possible homes: mapSurvival for the
    // survival modes, map otherwise. An arena given without players goes to map.
    bool survival =
        c.players && (*c.players == Players::Survival || *c.players == Players::SurvivalTwo);
    if (c.arena) (survival ? gm->mapSurvival : gm->map) = *c.arena;
    if (c.healthBars) gm->HealthBar = *c.healthBars;
    if (c.options) {
        gm->Gravity = c.options->gravity;
        gm->EnergyShield = c.options->shield;
        gm->Damage = c.options->damage;
    }
    if (c.players) {
        // ComputerBoth sets the same flags as VersusComputer; the human side is only handed over
        // by computerPlaysBoth(), once the fighters exist.
        gm->OnePlayer = *c.players != Players::Two && *c.players != Players::SurvivalTwo;
        gm->Survival = survival;
        gm->TwoPlayerSurvival = *c.players == Players::SurvivalTwo;
        if (*c.players != Players::Two) gm->AiLevel = c.level;
        // Comes after the healthBars choice, so survival turns the bars on even if that choice was
        // false. The arena falls back to -1 only when none was chosen, or the number stored above
        // would be lost.
        if (survival) {
            // As the menu's survival mode sets it up.
            gm->HealthBar = true;
            gm->RandomSameWeapon = false;
            if (!c.arena) gm->mapSurvival = -1;
        }
    }
    if (c.weapons) {
        gm->weaponB = (*c.weapons)[0];
        gm->weaponR = (*c.weapons)[1];
    }
    return true;
}

void GameInterface::computerPlaysBoth() const {
    for (PlayerDirection* pd : w_.findAll<PlayerDirection>(true))
        if (pd->IsHuman) pd->AiMaster = true;
}

bool GameInterface::hasMenu() const {
    // Compares the registered type name, so this code needs no menu header; renaming that type
    // would make the answer false.
    for (Behaviour* b : w_.findAll<Behaviour>(true))
        if (b->type().name == "MenuManager") return true;
    return false;
}

bool GameInterface::assignsWeapons() const {
    return w_.findFirst<weaponChoose>(true) != nullptr;
}

// The side is ignored: a weapon counts as built for both sides or for neither.
bool GameInterface::weaponBuilt(int number, bool) const {
    const WeaponRow* row = Catalogue::Of(w_).weapon(number);
    return assignsWeapons() && row && row->built();
}

std::vector<int> GameInterface::builtWeapons() const {
    std::vector<int> out;
    if (!assignsWeapons()) return out;
    // Number 0 is left out because in a match choice it means "draw one".
    for (const WeaponRow& row : Catalogue::Of(w_).weapons())
        if (row.number > 0 && row.built()) out.push_back(row.number);
    return out;
}

std::vector<int> GameInterface::builtArenas() const {
    std::vector<int> out;
    if (!w_.findFirst<GameBegin>(true)) return out;
    // Negative numbers belong to survival and the random row has no arena of its own, so neither
    // is listed. arenaChoosable() differs here: it accepts the random row without asking whether
    // it is built.
    for (const ArenaRow& row : Catalogue::Of(w_).arenas())
        if (row.number >= 0 && !row.random && row.built()) out.push_back(row.number);
    return out;
}

std::string GameInterface::contentError() const {
    return Catalogue::Of(w_).error();
}

bool GameInterface::arenaChoosable(int number) const {
    const ArenaRow* row = Catalogue::Of(w_).arena(number);
    return row && row->number >= 0 && (row->random || row->built());
}

bool GameInterface::survivalArenaChoosable(int number) const {
    const ArenaRow* row = Catalogue::Of(w_).arena(number);
    return row && row->survival && row->built();
}

std::string GameInterface::weaponName(int number) const {
    const WeaponRow* row = Catalogue::Of(w_).weapon(number);
    return row ? row->label : std::string();
}

int GameInterface::fighters(FighterSnapshot out[2]) const {
    std::vector<PlayerDirection*> all = w_.findAll<PlayerDirection>(false);
    // Blue sorts before red; the stable sort keeps the world's order within a side. Entries of out
    // past the returned count are left untouched.
    std::stable_sort(all.begin(), all.end(), [](PlayerDirection* a, PlayerDirection* b) {
        return !a->PlayerOneOrTwo && b->PlayerOneOrTwo;
    });
    int n = 0;
    for (PlayerDirection* p : all) {
        if (n == 2) break;
        if (!p->IsHuman && !p->AiMaster) continue;
        if (p->gameObject().getInParent<UnitLife>()) continue;  // a survival opponent
        FighterSnapshot& f = out[n++];
        f = FighterSnapshot();
        f.side = p->PlayerOneOrTwo ? EventSide::Red : EventSide::Blue;
        if (RigidBody* h = p->tete.get()) {
            f.hasHead = true;
            f.head = h->position();
        }
        if (RigidBody* t = p->corpsR.get()) {
            f.hasTorso = true;
            f.torso = t->position();
            f.torsoAngle = WrapDeg(t->rotation());
        }
        // Null feet are skipped and the rest close up: with the first missing, the second lands in
        // feet[0] and feetCount is 1. The index therefore does not tell left from right.
        for (auto& pied : p->pieds)
            if (Pied* pd = pied.get())
                if (auto* rb = pd->gameObject().get<RigidBody>())
                    if (f.feetCount < 2) f.feet[f.feetCount++] = rb->position();
        // Without a CharHP above the fighter, hp stays 0, the same value as a fighter with no life
        // left.
        if (CharHP* hp = p->gameObject().getInParent<CharHP>())
            f.hp = std::clamp(hp->Hp, 0.0f, 1.0f);
        f.colTime = p->ColTime;
        GameObject* shield = p->Shield.get();
        f.shield = shield != nullptr && shield->activeInHierarchy();
    }
    return n;
}

RoundSnapshot GameInterface::round() const {
    RoundSnapshot r;
    GameManager* gm = GameManager::instance(w_);
    if (gm) {
        r.arena = gm->map;
        r.weapons = {gm->weaponB, gm->weaponR};
        r.victories = {gm->GaucheVictory, gm->DroiteVictory};
    }
    // Replaces the menu's choice read above with the number the match scene itself holds.
    if (auto* begin = w_.findFirst<GameBegin>()) r.arena = begin->RandomMap;
    // The weapons in the fighters' hands (a random choice is the one that was drawn).
    bool seen[2] = {false, false};
    // The first weapon with a non-zero number wins for each side. A side holding none keeps the
    // game state's choice, which may still be 0.
    for (WeaponBase* wb : w_.findAll<WeaponBase>(false)) {
        int side = wb->PlayerOneOrTwo ? 1 : 0;
        if (seen[side] || wb->weaponNumber() == 0) continue;
        seen[side] = true;
        r.weapons[static_cast<size_t>(side)] = wb->weaponNumber();
    }
    for (LethalZone* z : w_.findAll<LethalZone>(true))
        if (z->endedRound()) r.endedByZone = true;
    return r;
}

RunSnapshot GameInterface::run() const {
    RunSnapshot r;
    GameManager* gm = GameManager::instance(w_);
    // Outside a survival run in the "duel" scene all fields keep their defaults, the stored best
    // score included.
    if (!gm || !gm->Survival || w_.activeSceneName() != "duel") return r;
    r.survival = true;
    r.best = w_.hasSettings() ? w_.settings().getFloat(keys::kHighScore, 0) : 0;
    GameObject* o = w_.find("Survival Test");
    SurvivalManage* m = o ? o->get<SurvivalManage>() : nullptr;
    if (m) {
        if (barre* b = m->barre1.get()) {
            r.score = b->TimeRecord;
            r.ended = b->STOP;
        }
        // The second bar counts only when it has a CharacterHp. Either bar's STOP is then enough
        // to end the run, while the score comes from the first bar alone.
        if (barre* b = m->barre2.get(); b && b->CharacterHp) r.ended = r.ended || b->STOP;
    }
    w_.forEachObject([&](GameObject* g) {
        if (g->activeInHierarchy() && g->get<UnitLife>()) ++r.opponents;
    });
    return r;
}

void GameInterface::replayRun() const {
    w_.requestLoad(w_.activeSceneName());
}

}  // namespace game
