/*
 * The start step reads the match options from GameManager, freezes both fighters, picks an arena
 * number and builds that arena's row from the catalogue. The order matters: survival must lower
 * minMap before the choice, and the camera takes its background from the sky strip after the arena
 * has coloured it. The physics tick then only counts down to the fighters' release.
 */
#include "match/GameBegin.hpp"

#include "combat/CharHP.hpp"
#include "engine/core/World.hpp"
#include "fighter/FighterMarkers.hpp"
#include "match/SurvivalLayers.hpp"
#include "state/Catalogue.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void GameBegin::moveSurvivalLayers() {
    world().forEachObject([](GameObject* o) { MoveToPartnersLayers(*o); });
}

void GameBegin::applyOutline(bool on, const Color& color, GameObject* fighter) {
    if (!fighter) return;
    // The joints are collected before any is destroyed, so the search never walks a tree that is
    // changing.
    std::vector<Articulation*> joints = fighter->getInChildren<Articulation>(true);
    for (Articulation* a : joints) {
        if (!on) {
            // With the outline off, the whole object holding the joint goes, not just its sprite.
            world().destroy(&a->gameObject());
        } else if (color == Color(0, 0, 0, 1)) {
            // Only an exactly opaque black skin colour turns these sprites white; with other
            // colours they stay as they are.
            if (auto* s = a->gameObject().get<Sprite>()) s->color = Color::White();
        }
    }
}

// Tells whether a random draw may stop on this row. Rows below minMap, rows that themselves mean
// random, and rows needing absent health bars are refused. Negative numbers skip the built test.
bool GameBegin::drawable(const ArenaRow& row, bool bars, bool anyBuilt) const {
    if (row.number < minMap || row.random || !row.drawn) return false;
    if (row.needsHealthBars && !bars) return false;
    // Only arenas that are built can be drawn, while any is.
    return row.number < 0 || !anyBuilt || row.built();
}

// Sets RandomMap, the number OnStart then looks up. In survival MapSelection keeps its configured
// value; otherwise the manager's map replaces it. A random row is drawn in either mode, as that
// test comes first.
void GameBegin::chooseArena() {
    GameManager* gm = SkinChoose.get();
    bool survival = gm && gm->Survival;
    bool bars = gm && gm->HealthBar;
    if (!survival && gm) MapSelection = gm->map;
    const Catalogue& cat = Catalogue::Of(world());
    const ArenaRow* chosen = cat.arena(MapSelection);
    if (chosen && chosen->random) {
        bool anyBuilt = false;
        // Passing false for anyBuilt keeps the built rule out of drawable while its own input is
        // still being worked out. If only arenas 3 and 5 are built and allowed, the draw below
        // refuses the other non-negative numbers.
        for (const ArenaRow& a : cat.arenas())
            if (a.number >= 0 && a.built() && drawable(a, bars, false)) anyBuilt = true;
        // A number drawn from the whole range, drawn again until it names a row it may take.
        Random& r = world().random();
        // The guard ends the loop when no row qualifies. RandomMap then holds the last number
        // drawn, which may name no row; OnStart checks for that.
        for (int guard = 0; guard < 100000; ++guard) {
            RandomMap = r.rangeInt(minMap, cat.lastArena());
            const ArenaRow* row = cat.arena(RandomMap);
            if (row && drawable(*row, bars, anyBuilt)) break;
        }
    } else if (survival) {
        // The survival arena the menu chose (the fortress unless the temple was picked).
        minMap = -1;
        RandomMap = gm->mapSurvival == -2 ? -2 : -1;
    } else {
        RandomMap = MapSelection;
    }
}

// Applies one catalogue row to the scene: sky colours, arena object, clouds and moons, boundaries,
// then the sky's size and place. Parts the scene lacks are skipped.
void GameBegin::buildArena(const ArenaRow& row) {
    LineStrip* sky = SwordCharge.get();
    if (sky) {
        sky->startColor = row.skyStart.withAlpha(1);
        sky->endColor = row.skyEnd.withAlpha(1);
    }
    if (row.arena) arena_ = world().instantiate(row.arena.name);
    // Clouds are only ever switched off here and moons only switched on, so the scene must start
    // with clouds shown and moons hidden.
    if (!row.clouds)
        if (GameObject* n = NuageSystem.get()) n->setActive(false);
    if (row.fullMoon)
        if (GameObject* m = FULLMOON.get()) m->setActive(true);
    if (row.halfMoon)
        if (GameObject* m = SEMIMOON.get()) m->setActive(true);
    // Changes apply in list order and each reads the boundary's current position, so a SetX after
    // a Move keeps the moved y. None of them switches a boundary back on.
    for (const BoundaryChange& c : row.boundaries) {
        if (c.op == BoundaryChange::Op::AllOff) {
            for (auto& l : LimiteDeLaMap)
                if (GameObject* o = l.get()) o->setActive(false);
            continue;
        }
        // A negative index turns into a huge unsigned value, fails the size check and is skipped
        // like any other number out of range.
        size_t i = static_cast<size_t>(c.boundary);
        GameObject* b = i < LimiteDeLaMap.size() ? LimiteDeLaMap[i].get() : nullptr;
        if (!b) continue;
        Vec3 p = b->position();
        switch (c.op) {
            case BoundaryChange::Op::Move:
                b->translate(c.value);
                break;
            case BoundaryChange::Op::Off:
                b->setActive(false);
                break;
            case BoundaryChange::Op::Place:
                b->setPosition(c.value);
                break;
            case BoundaryChange::Op::SetX:
                b->setPosition({c.value.x, p.y, p.z});
                break;
            // Changes of one number carry it in value.x, even for the y axis: {7, 0, 0} puts y at
            // 7.
            case BoundaryChange::Op::SetY:
                b->setPosition({p.x, c.value.x, p.z});
                break;
            case BoundaryChange::Op::ScaleX: {
                Vec3 sc = b->localScale();
                b->setLocalScale({c.value.x, sc.y, sc.z});
                break;
            }
            // Not reached, since AllOff has already moved on to the next change above.
            case BoundaryChange::Op::AllOff:
                break;
        }
    }
    if (sky) {
        // Without its flag, the scale or position set in the scene stays.
        if (row.hasSkyScale) sky->gameObject().setLocalScale(row.skyScale);
        if (row.hasSkyPosition) sky->gameObject().setPosition(row.skyPosition);
    }
}

void GameBegin::OnStart() {
    World& w = world();
    SkinChoose = GameManager::instance(world());
    GameManager* gm = SkinChoose.get();
    // Without a manager nothing is set up: no arena is built and the fighters are not frozen.
    if (!gm) return;
    if (w.hasPhysics()) w.physics().setGravity(gm->Gravity ? Vec2{0, -9.81f} : Vec2{0, 0});
    // One stick is left for a single player: the left one for a left user, otherwise the right
    // one, recoloured blue with a faint cyan knob.
    if (gm->OnePlayer) {
        if (gm->LeftUser) {
            if (GameObject* s = JoystickDroiteToErase.get()) s->setActive(false);
        } else {
            if (GameObject* s = JoystickToErase.get()) s->setActive(false);
            if (GameObject* b = Joystick1Base.get())
                if (auto* img = b->get<ScreenImage>()) img->color = {0, 0, 1, 1};
            if (GameObject* k = JoystickMoove.get())
                if (auto* img = k->get<ScreenImage>()) img->color = {0, 1, 1, 0.3f};
        }
    }
    if (gm->Survival) {
        // Must come before chooseArena: at -1 a random draw can accept arena -1, but still not -2.
        minMap = -1;
        if (gm->TwoPlayerSurvival) {
            TwoPLayer = Find("Perso 2");
            moveSurvivalLayers();
        } else if (GameObject* p2 = Find("Perso 2")) {
            // Survival with one player has no use for the second fighter.
            p2->setActive(false);
        }
    }
    // Both bodies are held until PhysicsTick releases them.
    if (RigidBody* a = rbjoueur1.get()) a->setConstraints(Constraints::FreezeAll);
    if (RigidBody* b = rbjoueur2.get()) b->setConstraints(Constraints::FreezeAll);
    chooseArena();
    const ArenaRow* row = Catalogue::Of(w).arena(RandomMap);
    // A number with no row counts as not being a survival arena, so the bars and scores are shown.
    bool survivalArena = gm->Survival && row && row->survival;
    if (!survivalArena) {
        for (GameObject* o :
             {BarreGauche.get(), BarreDroite.get(), ScoreGauche.get(), ScoreDroite.get()})
            if (o) o->setActive(true);
        if (GameObject* s = ScoreGauche.get())
            if (auto* t = s->get<TextLabel>()) t->text = std::to_string(gm->GaucheVictory);
        if (GameObject* s = ScoreDroite.get())
            if (auto* t = s->get<TextLabel>()) t->text = std::to_string(gm->DroiteVictory);
    }
    applyOutline(gm->Outline1, gm->skinColor, Player1.get());
    applyOutline(gm->Outline2, gm->skinColor2, Player2.get());
    // A survival arena is built in survival only; a duel arena in either mode.
    if (row && (!row->survival || gm->Survival)) buildArena(*row);
    // The background is the sky's start colour, so this has to follow buildArena; with no arena
    // built it takes the colour the strip already had.
    if (Camera* c = cam.get())
        if (LineStrip* sky = SwordCharge.get()) c->background = sky->startColor;
}

void GameBegin::PhysicsTick() {
    if (count <= 0) return;
    count -= 1;
    // Starting from 50, the release falls on the 49th tick, then one more tick brings the count to
    // 0 and it rests. A start below 2 never passes through 1, so the fighters would stay frozen.
    if (count == 1) {
        if (RigidBody* a = rbjoueur1.get()) a->setConstraints(Constraints::None);
        if (RigidBody* b = rbjoueur2.get()) b->setConstraints(Constraints::None);
    }
}

void GameBegin::Describe(TypeBuilder<GameBegin>& t) {
    t.field("rbjoueur1", &GameBegin::rbjoueur1,
            "body of the blue fighter held during the count-down")
        .field("rbjoueur2", &GameBegin::rbjoueur2)
        .field("count", &GameBegin::count,
               "count-down in ticks (fighters are released as it passes 2)")
        .field("MapSelection", &GameBegin::MapSelection, "survival: the arena requested")
        .field("SwordCharge", &GameBegin::SwordCharge, "the sky strip")
        .field("minMap", &GameBegin::minMap)
        .field("NuageSystem", &GameBegin::NuageSystem, "clouds")
        .field("FULLMOON", &GameBegin::FULLMOON)
        .field("SEMIMOON", &GameBegin::SEMIMOON)
        .field("JoystickToErase", &GameBegin::JoystickToErase, "the left stick")
        .field("Joystick1Base", &GameBegin::Joystick1Base, "the right stick's background")
        .field("JoystickMoove", &GameBegin::JoystickMoove, "the right stick's knob")
        .field("JoystickDroiteToErase", &GameBegin::JoystickDroiteToErase, "the right stick")
        .field("BarreGauche", &GameBegin::BarreGauche)
        .field("BarreDroite", &GameBegin::BarreDroite)
        .field("LimiteDeLaMap", &GameBegin::LimiteDeLaMap, "boundaries: right, left, upper, other")
        .field("Player1", &GameBegin::Player1)
        .field("Player2", &GameBegin::Player2)
        .field("ScoreGauche", &GameBegin::ScoreGauche)
        .field("ScoreDroite", &GameBegin::ScoreDroite)
        .field("cam", &GameBegin::cam);
}

}  // namespace game
