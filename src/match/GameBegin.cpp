#include "match/GameBegin.hpp"

#include <utility>

#include "combat/CharHP.hpp"
#include "engine/core/World.hpp"
#include "fighter/FighterMarkers.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

namespace {

struct ArenaRow {
    int arena;
    int slot;
    Color skyStart, skyEnd;
    bool cloudsOff;
    int moon;  // 0 none, 1 full, 2 half
};

// Sky colours and template slots of the duel arenas; further changes are in BuildExtras.
const ArenaRow kArenaRows[] = {
    {0, 1, {0.16078432f, 0.13333334f, 0.13333334f}, {0.78431374f, 0.5882353f, 0.5882353f}, true, 0},
    {1, 2, {0.23529412f, 0.23529412f, 0.98039216f}, {0.5882353f, 0.5882353f, 0.627451f}, false, 0},
    {2,
     3,
     {0.23529412f, 0.23529412f, 0.98039216f},
     {0.78431374f, 0.78431374f, 0.8235294f},
     false,
     0},
    {3,
     4,
     {0.19607843f, 0.54901963f, 0.19607843f},
     {0.39215687f, 0.39215687f, 0.39215687f},
     true,
     0},
    {4,
     5,
     {0.23529412f, 0.23529412f, 0.98039216f},
     {0.78431374f, 0.78431374f, 0.8235294f},
     false,
     0},
    {5, 16, {0.7f, 0.7f, 0.7f}, {0.4f, 0.4f, 0.8f}, true, 0},
    {6, 7, {0.2f, 0.4f, 0.85f}, {0.78f, 0.78f, 0.82f}, false, 0},
    {7, 8, {0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, false, 0},
    {8,
     9,
     {0.06666667f, 0.19607843f, 0.8235294f},
     {0.78431374f, 0.39215687f, 0.8235294f},
     false,
     0},
    {9,
     10,
     {0.23529412f, 0.23529412f, 0.98039216f},
     {0.78431374f, 0.78431374f, 0.8235294f},
     false,
     0},
    {10,
     11,
     {0.19607843f, 0.54901963f, 0.19607843f},
     {0.39215687f, 0.39215687f, 0.39215687f},
     true,
     0},
    {11, 12, {0.29803923f, 0.0627451f, 0.27450982f}, {1, 0.3137255f, 0.39215687f}, true, 0},
    {12, 13, {0.19607843f, 0.54901963f, 0.19607843f}, {0.7f, 0.2f, 0.5f}, true, 0},
    {13, 17, {0.8f, 0.1f, 0.3f}, {0.19607843f, 0.74509805f, 0.19607843f}, true, 0},
    {14, 15, {0.6f, 0.6f, 0.6f}, {0.7f, 0.7f, 0.7f}, true, 0},
    {15, 6, {0, 0, 0.3f}, {0.8f, 0.9f, 1}, false, 0},
    {16, 14, {0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, true, 0},
    {17,
     18,
     {0.23529412f, 0.11764706f, 0.19607843f},
     {0.5882353f, 0.39215687f, 0.39215687f},
     true,
     0},
    {18,
     19,
     {0.27450982f, 0.27450982f, 0.6666667f},
     {0.78431374f, 0.5882353f, 0.74509805f},
     false,
     0},
    {19,
     20,
     {0.16078432f, 0.13333334f, 0.13333334f},
     {0.78431374f, 0.5882353f, 0.5882353f},
     true,
     0},
    {20,
     21,
     {0.39215687f, 0.39215687f, 0.39215687f},
     {0.78431374f, 0.5882353f, 0.5882353f},
     true,
     0},
    {22, 22, {0.25882354f, 0.28627452f, 1.1210762f}, {0, 0.44705883f, 0.37254903f}, true, 0},
    {23, 23, {0.3f, 0.2f, 0.6f}, {0, 0.63f, 0.58f}, false, 0},
    {24, 24, {0.3f, 0.48f, 0.87f}, {0.6f, 0.7f, 1}, false, 0},
    {25, 25, {0.7f, 0.2f, 0.9f}, {0, 0.7f, 0.8f}, false, 2},
    {26, 26, {0.3f, 0.4f, 1}, {0.3f, 0.7f, 0.2f}, false, 0},
    {27,
     27,
     {0.23529412f, 0.23529412f, 0.98039216f},
     {0.78431374f, 0.78431374f, 0.8235294f},
     false,
     0},
    {28, 28, {0.2f, 0.4f, 0.9f}, {0.6f, 0.7f, 0.9f}, true, 0},
    {29,
     29,
     {0.23529412f, 0.11764706f, 0.19607843f},
     {0.5882353f, 0.39215687f, 0.39215687f},
     true,
     0},
    {30,
     31,
     {0.16078432f, 0.13333334f, 0.13333334f},
     {0.78431374f, 0.5882353f, 0.5882353f},
     true,
     0},
    {31,
     30,
     {0.23529412f, 0.23529412f, 0.98039216f},
     {0.78431374f, 0.78431374f, 0.8235294f},
     false,
     1},
    {32, 32, {0.066f, 0.294098f, 1}, {1, 1, 1}, false, 0},
    {33, 33, {0, 0.23921569f, 0.50980395f}, {0, 0.81960785f, 0.29803923f}, false, 1},
    {34, 34, {0, 0.381f, 0.98f}, {0.435f, 0.822f, 0.953f}, false, 0},
    {35, 35, {0.007843138f, 0.29411766f, 0.5764706f}, {0.42745098f, 0.5176471f, 1}, false, 1},
    {36, 36, {0.0849f, 0.0849f, 0.0849f}, {0.161f, 0.482f, 0.726f}, false, 2},
    {37, 37, {0.021f, 0, 0.678f}, {0, 0.962f, 0.032f}, false, 2},
    {38, 38, {0.2f, 0.05f, 0.05f}, {0.5176471f, 0.24313726f, 0.24313726f}, false, 1},
    {39, 39, {0, 0.4f, 1}, {1, 1, 1}, false, 0},
    {40, 40, {0, 0.16078432f, 1}, {0.5882353f, 0.89411765f, 1}, false, 0},
    {41, 41, {0.41568628f, 0, 0.3882353f}, {0.11764706f, 0.7607843f, 1}, false, 1},
};

const ArenaRow* RowOf(int arena) {
    for (const ArenaRow& r : kArenaRows)
        if (r.arena == arena) return &r;
    return nullptr;
}

}  // namespace

int GameBegin::TemplateSlot(int arena) {
    const ArenaRow* r = RowOf(arena);
    return r ? r->slot : 0;
}

bool GameBegin::arenaExists(int arena) const {
    int slot = TemplateSlot(arena);
    return slot > 0 && static_cast<bool>(Map[slot]);
}

void GameBegin::moveSurvivalLayers() {
    // Both humans play on the blue layers in two-player survival; everything that is not
    // part of a fighter moves from the red layers to the blue ones.
    world().forEachObject([](GameObject* o) {
        if (o->getInParent<CharHP>()) return;
        int l = o->layer();
        if (l == layer::kRedBody) {
            o->setLayer(layer::kBlueBody);
        } else if (l == layer::kRedWeapon) {
            std::vector<ForceField*> fields;
            o->getAll(fields);
            for (ForceField* f : fields) {
                uint32_t m = f->layerMask, n = m;
                for (auto [from, to] : {std::pair{layer::kBlueBody, layer::kRedBody},
                                        std::pair{layer::kBlueWeapon, layer::kRedWeapon},
                                        std::pair{layer::kBlueSpecial, layer::kRedSpecial}})
                    if (m & layer::Bit(from)) n = (n & ~layer::Bit(from)) | layer::Bit(to);
                f->layerMask = n;
            }
            o->setLayer(layer::kBlueWeapon);
        } else if (l == layer::kRedSpecial) {
            o->setLayer(layer::kBlueSpecial);
        }
    });
}

void GameBegin::applyOutline(bool on, const Color& color, GameObject* fighter) {
    if (!fighter) return;
    std::vector<Articulation*> joints = fighter->getInChildren<Articulation>(true);
    for (Articulation* a : joints) {
        if (!on) {
            world().destroy(&a->gameObject());
        } else if (color == Color(0, 0, 0, 1)) {
            if (auto* s = a->gameObject().get<Sprite>()) s->color = Color::White();
        }
    }
}

void GameBegin::chooseArena() {
    GameManager* gm = SkinChoose.get();
    bool survival = gm && gm->Survival;
    bool bars = gm && gm->HealthBar;
    if (!survival && gm) MapSelection = gm->map;
    if (MapSelection == 21) {
        // Only arenas that are built can be drawn.
        bool any = false;
        for (int a = minMap; a <= kArenas; ++a)
            if (a != 21 && a >= 0 && arenaExists(a) && (bars || (a != 22 && a != 39))) any = true;
        Random& r = world().random();
        for (int guard = 0; guard < 100000; ++guard) {
            RandomMap = r.rangeInt(minMap, kArenas);
            bool excluded = RandomMap == 21 || (!bars && (RandomMap == 22 || RandomMap == 39));
            if (!excluded && (!any || RandomMap < 0 || arenaExists(RandomMap))) break;
        }
    } else if (survival) {
        minMap = -1;
        RandomMap = -1;
    } else {
        RandomMap = MapSelection;
    }
}

void GameBegin::buildArena(int arena) {
    const ArenaRow* row = RowOf(arena);
    if (!row) return;
    LineStrip* sky = SwordCharge.get();
    if (sky) {
        sky->startColor = row->skyStart.withAlpha(1);
        sky->endColor = row->skyEnd.withAlpha(1);
    }
    if (TemplateRef& t = Map[row->slot]) world().instantiate(t.name);
    if (row->cloudsOff)
        if (GameObject* n = NuageSystem.get()) n->setActive(false);
    if (row->moon == 1)
        if (GameObject* m = FULLMOON.get()) m->setActive(true);
    if (row->moon == 2)
        if (GameObject* m = SEMIMOON.get()) m->setActive(true);
    auto limit = [&](size_t i) {
        return i < LimiteDeLaMap.size() ? LimiteDeLaMap[i].get() : nullptr;
    };
    auto allOff = [&] {
        for (auto& l : LimiteDeLaMap)
            if (GameObject* o = l.get()) o->setActive(false);
    };
    switch (arena) {
        case 16:
        case 32:
            if (GameObject* b = limit(2)) b->translate({0, 20, 0});
            break;
        case 28:
            allOff();
            if (sky) {
                sky->gameObject().setLocalScale({50, 548, 1});
                sky->gameObject().setPosition({11, 116, 27.9f});
            }
            break;
        case 29:
            allOff();
            break;
        case 34:
            if (GameObject* b = limit(3)) b->setActive(false);
            break;
        case 38:
            if (GameObject* b = limit(3)) b->setActive(false);
            if (GameObject* b = limit(2)) b->setPosition({3.7f, 66.5f, 0});
            break;
        case 39:
            allOff();
            if (sky) sky->gameObject().setLocalScale({5, 420, 1});
            break;
        case 41: {
            auto setX = [](GameObject* b, float x) {
                if (b) b->setPosition({x, b->position().y, b->position().z});
            };
            setX(limit(0), 103.1f);
            setX(limit(1), -85.6f);
            if (GameObject* b = limit(2)) b->setPosition({b->position().x, 55.6f, b->position().z});
            for (size_t i : {2u, 3u})
                if (GameObject* b = limit(i)) {
                    Vec3 s = b->localScale();
                    b->setLocalScale({-210.14f, s.y, s.z});
                }
            break;
        }
        default:
            break;
    }
}

void GameBegin::OnStart() {
    World& w = world();
    SkinChoose = GameManager::instance(world());
    GameManager* gm = SkinChoose.get();
    if (!gm) return;
    if (w.hasPhysics()) w.physics().setGravity(gm->Gravity ? Vec2{0, -9.81f} : Vec2{0, 0});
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
        minMap = -1;
        if (gm->TwoPlayerSurvival) {
            TwoPLayer = Find("Perso 2");
            moveSurvivalLayers();
        } else if (GameObject* p2 = Find("Perso 2")) {
            p2->setActive(false);
        }
    }
    if (RigidBody* a = rbjoueur1.get()) a->setConstraints(Constraints::FreezeAll);
    if (RigidBody* b = rbjoueur2.get()) b->setConstraints(Constraints::FreezeAll);
    chooseArena();
    bool survivalArena = gm->Survival && (RandomMap == -1 || RandomMap == -2);
    if (!survivalArena) {
        for (GameObject* o :
             {BarreGauche.get(), BarreDroite.get(), ScoreGauche.get(), ScoreDroite.get()})
            if (o) o->setActive(true);
        if (GameObject* s = ScoreGauche.get())
            if (auto* t = s->get<TextLabel>()) t->text = std::to_string(gm->GaucheVictory);
        if (GameObject* s = ScoreDroite.get())
            if (auto* t = s->get<TextLabel>()) t->text = std::to_string(gm->DroiteVictory);
    } else {
        if (GameObject* n = NuageSystem.get()) n->setActive(false);
        if (LineStrip* sky = SwordCharge.get()) {
            sky->startColor = RandomMap == -1 ? Color(0.33333334f, 0.33333334f, 0.33333334f, 1)
                                              : Color(0.051f, 0.2f, 0.121f, 1);
            sky->endColor = Color::White();
            sky->gameObject().setLocalScale({5, 420, 1});
        }
        if (TemplateRef& t = RandomMap == -1 ? SurvivalMap : SurvivalMap2) w.instantiate(t.name);
        for (auto& l : LimiteDeLaMap)
            if (GameObject* o = l.get()) o->setActive(false);
    }
    applyOutline(gm->Outline1, gm->skinColor, Player1.get());
    applyOutline(gm->Outline2, gm->skinColor2, Player2.get());
    buildArena(RandomMap);
    if (Camera* c = cam.get())
        if (LineStrip* sky = SwordCharge.get()) c->background = sky->startColor;
}

void GameBegin::PhysicsTick() {
    if (count <= 0) return;
    count -= 1;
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
        .field("SurvivalMap", &GameBegin::SurvivalMap)
        .field("SurvivalMap2", &GameBegin::SurvivalMap2)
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
    for (int i = 1; i <= kArenas; ++i)
        t.custom(
            "Map" + std::to_string(i),
            [i](GameBegin& g, FieldSource& s) { FieldCodec<TemplateRef>::read(g.Map[i], s); },
            "template");
}

}  // namespace game
