/*
 * Runs an opponent's cycle of death and restoration on part lists gathered at load. FrameTick sees
 * the life run out and calls OnDeath, which scores, switches the controllers off and schedules
 * OnRevive. OnRevive undoes those changes and deactivates the object; Revive later activates it
 * with its bodies at rest. The cached lists must therefore be filled before the first death.
 */
#include "combat/UnitLife.hpp"

#include "engine/core/World.hpp"
#include "state/GameEvents.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

namespace {
bool IsWeapon(const Component& c) {
    return c.gameObject().tag == tag::kWeapon;
}

barre* BarIn(World& w, const char* name) {
    GameObject* o = w.find(name);
    if (!o) return nullptr;
    std::vector<barre*> bars = o->getInChildren<barre>(true);
    return bars.empty() ? nullptr : bars.front();
}
}  // namespace

void UnitLife::OnLoad() {
    // Each reference and list is filled only if unset, so authored values win one by one.
    if (!Life) Life = gameObject().get<CharHP>();
    if (!AiDir) {
        std::vector<PlayerDirection*> pds = gameObject().getInChildren<PlayerDirection>(true);
        if (!pds.empty()) AiDir = pds.front();
    }
    if (PlayerDirection* pd = AiDir.get()) {
        if (pieds.empty()) pieds = pd->pieds;
        if (jambes.empty()) jambes = pd->jambes;
        if (corps.empty()) corps = pd->corps;
    }
    collectParts();
}

void UnitLife::collectParts() {
    // A second pass would list each part twice and record states that play may already have
    // changed.
    if (partsCollected_) return;
    partsCollected_ = true;
    for (Sprite* s : gameObject().getInChildren<Sprite>(true))
        sprites_.push_back(s);
    for (RigidBody* b : gameObject().getInChildren<RigidBody>(true)) {
        bodies_.push_back(b);
        // Pushed together with the body, so one index serves both lists; OnRevive relies on that.
        constraints_.push_back(b->constraints());
    }
    for (Collider* c : gameObject().getInChildren<Collider>(true))
        colliders_.push_back({c, c->enabled()});
}

void UnitLife::OnStart() {
    World& w = world();
    gManag = GameManager::instance(w);
    Manager = gManag ? &gManag->gameObject() : nullptr;
    Joueur1Data = BarIn(w, "HPBarre");
    GameManager* gm = gManag.get();
    // The second bar is bound only in two-player survival; otherwise this leaves Joueur2Data as it
    // was.
    if (gm && gm->TwoPlayerSurvival) Joueur2Data = BarIn(w, "HPBarre (1)");
}

void UnitLife::FrameTick() {
    CharHP* life = Life.get();
    if (life && life->Hp <= 0) OnDeath();
}

// Feet and legs beyond the length of corps are not switched, and shorter lists are tolerated. With
// corps empty, only the movement controller changes.
void UnitLife::setControllers(bool on) {
    for (size_t i = 0; i < corps.size(); ++i) {
        if (i < pieds.size())
            if (Pied* p = pieds[i].get()) p->setEnabled(on);
        if (i < jambes.size())
            if (Jambe* j = jambes[i].get()) j->setEnabled(on);
        if (Equilibre* e = corps[i].get()) e->setEnabled(on);
    }
    if (PlayerDirection* pd = AiDir.get()) pd->setEnabled(on);
}

void UnitLife::OnDeath() {
    if (GameEvents::Of(world())) {
        CharHP* life = Life.get();
        RigidBody* torso = life ? life->corps.get() : nullptr;
        Vec2 at = torso ? torso->position() : gameObject().position().xy();
        // Emitted before Point can grow, so the event carries what this death scores, or 0 without
        // a first bar.
        EmitOpponentDeath(world(), gameObject().name.c_str(), Joueur1Data ? Point : 0, at);
    }
    if (barre* one = Joueur1Data.get()) {
        one->TimeRecord += static_cast<float>(Point);
        GameManager* gm = gManag.get();
        // The second bar copies the total instead of adding to its own, which keeps both players
        // on one shared score.
        if (gm && gm->TwoPlayerSurvival)
            if (barre* two = Joueur2Data.get()) two->TimeRecord = one->TimeRecord;
    }
    NumDeath += 1;
    // Point rises at every other death. From the defaults, the first five deaths score 1, 2, 2, 3
    // and 3.
    if (NumDeath % 2 == 0) Point += 1;
    setControllers(false);
    // Stops FrameTick while Hp is still at or below zero; otherwise the same death would score
    // again on the next frame.
    setEnabled(false);
    for (Ref<Sprite>& r : sprites_)
        if (Sprite* s = r.get(); s && !IsWeapon(*s)) s->color.a = 0.3f;
    for (Ref<RigidBody>& r : bodies_)
        if (RigidBody* b = r.get()) b->gameObject().setLayer(layer::kPassThrough);
    // Looked up by name: the string must match the method registered in Describe and the one
    // dying() asks for.
    Invoke("OnRevive", 2.0f);
}

void UnitLife::OnRevive() {
    // The test comes before the step, so life can end up to one step above 0.3. With the defaults
    // the first revival gives 0.205.
    if (MaxHp < 0.3f) MaxHp += HpProgression;
    if (CharHP* life = Life.get()) life->Hp = MaxHp;
    setEnabled(true);
    setControllers(true);

    // Each part takes the colour of the one before it, drifted a little: the figure keeps one
    // hue with small differences between its parts.
    Random& r = world().random();
    for (size_t i = 0; i < sprites_.size(); ++i) {
        Sprite* s = sprites_[i].get();
        if (!s || IsWeapon(*s)) continue;
        Sprite* before = i > 0 ? sprites_[i - 1].get() : nullptr;
        // The first sprite drifts from its own current colour by up to 0.2 per channel, so its hue
        // wanders on from revival to revival. Later ones start from the colour just given to their
        // neighbour and drift by up to 0.1.
        Color base = i == 0 ? s->color : (before ? before->color : s->color);
        float d = i == 0 ? 0.2f : 0.1f;
        float dr = r.rangeFloat(-d, d), dg = r.rangeFloat(-d, d), db = r.rangeFloat(-d, d);
        // Alpha 1 ends the paleness set at death.
        s->color = {base.r + dr, base.g + dg, base.b + db, 1};
    }
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (RigidBody* b = bodies_[i].get()) {
            b->gameObject().setLayer(IsWeapon(*b) ? layer::kRedWeapon : layer::kRedBody);
            b->setConstraints(constraints_[i]);
        }
    // Restores the recorded state instead of enabling everything, so a collider that was off at
    // load stays off.
    for (ColliderState& c : colliders_)
        if (Collider* col = c.collider.get()) col->setEnabled(c.enabled);

    // With NumDeath starting at 1, this runs when it is 4, 8 and so on up to 28: seven times,
    // first after the third death. Each change multiplies the current scale, so the changes add
    // up, and the limit of 30 bounds them.
    if (NumDeath < 30 && NumDeath % 4 == 0) {
        for (Ref<RigidBody>& ref : bodies_) {
            RigidBody* b = ref.get();
            if (!b) continue;
            float a = r.rangeFloat(0.95f, 1.2f);
            float bx = r.rangeFloat(0.95f, 1.2f);
            // Both factors are drawn before weapons are skipped; testing earlier would shift the
            // random values of the parts that follow.
            if (IsWeapon(*b)) continue;
            GameObject& o = b->gameObject();
            Vec3 s = o.localScale();
            // The head uses one factor on all axes and keeps its shape, while other parts get
            // separate width and height factors.
            if (o.name == "Tete Ai")
                o.setLocalScale({s.x * a, s.y * a, s.z * a});
            else
                o.setLocalScale({s.x * bx, s.y * a, s.z});
        }
    }
    // Comes last, when the figure is fully restored, so Revive only has to activate it and stop
    // its bodies.
    gameObject().setActive(false);
}

void UnitLife::Revive() {
    gameObject().setActive(true);
    // The parts keep the speed they had when the opponent left the scene.
    for (Ref<RigidBody>& r : bodies_)
        if (RigidBody* b = r.get()) {
            // Without this the figure would move off at its old speed from wherever it was placed.
            b->setVelocity({0, 0});
            b->setAngularVelocity(0);
        }
    EmitRevive(world(), gameObject().name.c_str(), gameObject().position().xy());
}

void UnitLife::Describe(TypeBuilder<UnitLife>& t) {
    t.field("Life", &UnitLife::Life, "the opponent's life record (default: its own)")
        .field("AiDir", &UnitLife::AiDir, "movement controller (default: the one below)")
        .field("pieds", &UnitLife::pieds)
        .field("jambes", &UnitLife::jambes)
        .field("corps", &UnitLife::corps)
        .field("MaxHp", &UnitLife::MaxHp, "life at each revival; grows while below 0.3")
        .field("HpProgression", &UnitLife::HpProgression, "growth of MaxHp per revival")
        .field("Point", &UnitLife::Point, "points the next death scores")
        .field("NumDeath", &UnitLife::NumDeath)
        .method("OnRevive", &UnitLife::OnRevive);
}

}  // namespace game
