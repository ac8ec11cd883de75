// The accessory catalogue of the menu: marks the pictures whose accessory is owned and shows
// the lock over a locked accessory on show.
#pragma once

#include <vector>

#include "engine/core/World.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"
#include "state/Markers.hpp"

namespace game {

class SkinManager : public Behaviour {
  public:
    std::vector<Ref<SkinBleu>> skinB;
    std::vector<Ref<SkinRouge>> skinR;
    Ref<GameManager> Gmanaj;
    int32_t SkinMaskNumber = 0;
    int32_t limitNumber = 0;
    int32_t SkinAssetNumber = 0;
    Ref<GameObject> VerrouBleu, VerrouRouge;

    void OnStart() override;
    void DataSkin();
    void CheckAvailableSkin();
    void activeSkin();
    static void Describe(TypeBuilder<SkinManager>& t);

    // Bit k of an owned-accessory set (false for a k outside 0..30).
    static bool Owns(int32_t set, int32_t k) {
        return k >= 0 && k <= 30 && (static_cast<int64_t>(set) >> k & 1) != 0;
    }
    // The bit of the accessory on show among one side's active markers (the last one whose
    // sprite is enabled); 1 when none is on show.
    template <class Marker>
    static int32_t UnlockNumOnShow(const World& w) {
        int32_t k = 1;
        for (Marker* m : w.findAll<Marker>(false))
            if (const Sprite* s = m->gameObject().template get<Sprite>())
                if (s->enabled) k = m->UnlockNum;
        return k;
    }
};

}  // namespace game
