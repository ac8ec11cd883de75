/*
 * Turns the owned-accessory bit set into a flag on each picture and shows or hides the locks from
 * those flags. The picture lists are filled shortly after start, so a lock refresh before then
 * does nothing.
 */
#include "state/SkinManager.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"

namespace game {

namespace {
bool Shown(const Behaviour* marker) {
    const Sprite* s = marker ? marker->gameObject().get<Sprite>() : nullptr;
    return s && s->enabled;
}
// Gives -1 for a bit outside 0..30, which never equals the positive powers it is compared with.
int64_t Power(int32_t k) {
    return k >= 0 && k <= 30 ? int64_t{1} << k : -1;
}
}  // namespace

void SkinManager::OnStart() {
    Gmanaj = GameManager::instance(world());
    Invoke("DataSkin", 0.1f);
}

void SkinManager::DataSkin() {
    GameManager* gm = Gmanaj.get();
    if (gm) SkinMaskNumber = gm->SkinNumber;
    skinB.clear();
    skinR.clear();
    for (SkinBleu* s : world().findAll<SkinBleu>(true))
        skinB.push_back(s);
    for (SkinRouge* s : world().findAll<SkinRouge>(true))
        skinR.push_back(s);
    if (SkinMaskNumber >= 1) {
        // Finds the largest power of two within the set: 9 gives 8. In 64 bits, doubling 2^30
        // cannot overflow.
        int64_t p = 1;
        while (p * 2 <= SkinMaskNumber)
            p *= 2;
        limitNumber = static_cast<int32_t>(p);
    }
    for (size_t i = 0; i < skinB.size(); ++i) {
        SkinAssetNumber = static_cast<int32_t>(i);
        CheckAvailableSkin();
    }
}

void SkinManager::CheckAvailableSkin() {
    if (SkinAssetNumber < 0) return;
    size_t i = static_cast<size_t>(SkinAssetNumber);
    SkinBleu* blue = i < skinB.size() ? skinB[i].get() : nullptr;
    SkinRouge* red = i < skinR.size() ? skinR[i].get() : nullptr;
    // Both sides are decomposed the same way: a marker is accessible once its bit is set.
    for (int side = 0; side < 2; ++side) {
        // Subtracting powers from the top down reads the set's bits. With 9 and a limit of 8, 8 is
        // taken, 4 and 2 are skipped, then 1 is taken, so markers with UnlockNum 3 or 0 become
        // accessible.
        int64_t rest = SkinMaskNumber;
        for (int64_t p = limitNumber; p >= 1; p /= 2) {
            if (rest - p < 0) continue;
            rest -= p;
            if (side == 0 && blue && p == Power(blue->UnlockNum)) blue->Accessible = true;
            if (side == 1 && red && p == Power(red->UnlockNum)) red->Accessible = true;
        }
    }
}

// Only pictures whose sprite is enabled affect their side's lock; if several are, the last in the
// list decides.
void SkinManager::activeSkin() {
    for (auto& r : skinB)
        if (SkinBleu* s = r.get())
            if (Shown(s))
                if (GameObject* lock = VerrouBleu.get()) lock->setActive(!s->Accessible);
    for (auto& r : skinR)
        if (SkinRouge* s = r.get())
            if (Shown(s))
                if (GameObject* lock = VerrouRouge.get()) lock->setActive(!s->Accessible);
}

void SkinManager::Describe(TypeBuilder<SkinManager>& t) {
    t.field("VerrouBleu", &SkinManager::VerrouBleu, "lock over the blue fighter's accessory")
        .field("VerrouRouge", &SkinManager::VerrouRouge, "lock over the red fighter's accessory")
        .method("DataSkin", &SkinManager::DataSkin);
}

}  // namespace game
