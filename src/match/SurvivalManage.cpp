/*
 * OnLoad looks up the game manager and stops there unless survival is on. Otherwise it shows the
 * interface, switches off what one player does without and links the health bars to fighters found
 * by name. The opponents come later through Create, which Invoke calls by the name that Describe
 * registers.
 */
#include "match/SurvivalManage.hpp"

#include "engine/core/World.hpp"

namespace game {

namespace {
// Reads each object's own flag from o up to the root; a single inactive ancestor is enough for
// false.
bool AuthoredActive(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (!g->activeSelf()) return false;
    return true;
}
}  // namespace

void SurvivalManage::OnLoad() {
    gManag = GameManager::instance(world());
    Manager = gManag ? &gManag->gameObject() : nullptr;
    GameManager* gm = gManag.get();
    if (!gm || !gm->Survival) return;
    Invoke("Create", 0.05f);
    if (GameObject* ui = Interface.get()) ui->setActive(true);
    if (gm->OnePlayer)
        for (Ref<GameObject>& r : ObjectEnleve)
            if (GameObject* o = r.get()) o->setActive(false);
    // Match setup removes the second fighter of one-player survival only after this. The
    // scene's objects are still being switched on, so "active" means authored active.
    if (barre* b = barre1.get())
        if (GameObject* p = Find("Perso")) b->CharacterHp = p->get<CharHP>();
    // A second fighter that is missing or authored inactive leaves this bar's CharacterHp
    // untouched, so the bar is not tied to a fighter about to be removed.
    if (barre* b = barre2.get())
        if (GameObject* p = Find("Perso 2"); p && AuthoredActive(*p))
            b->CharacterHp = p->get<CharHP>();
}

void SurvivalManage::Create() {
    if (GameObject* o = createAI.get()) o->setActive(true);
}

void SurvivalManage::Describe(TypeBuilder<SurvivalManage>& t) {
    t.field("ObjectEnleve", &SurvivalManage::ObjectEnleve, "removed in one-player survival")
        .field("barre1", &SurvivalManage::barre1, "the first human's survival bar")
        .field("barre2", &SurvivalManage::barre2, "the second human's survival bar")
        .field("createAI", &SurvivalManage::createAI, "brings the opponents in (authored inactive)")
        .field("Interface", &SurvivalManage::Interface,
               "the survival interface, shown only in survival")
        .method("Create", &SurvivalManage::Create);
}

}  // namespace game
