/*
 * Maps each of the three red layers to its blue counterpart and leaves an object on another layer
 * alone, so a second call on a moved object changes nothing.
 */
#include "match/SurvivalLayers.hpp"

#include <utility>
#include <vector>

#include "combat/UnitLife.hpp"
#include "engine/physics/Physics.hpp"
#include "state/LayersAndTags.hpp"

namespace game {

void MoveToPartnersLayers(sf::GameObject& o) {
    if (o.getInParent<UnitLife>()) return;
    int l = o.layer();
    if (l == layer::kRedBody) {
        o.setLayer(layer::kBlueBody);
    } else if (l == layer::kRedWeapon) {
        std::vector<sf::ForceField*> fields;
        o.getAll(fields);
        for (sf::ForceField* f : fields) {
            // Bits are tested in m and changed in n, so one swap cannot affect the next. A mask
            // with just the blue body bit ends with just the red one, and unrelated bits stay.
            uint32_t m = f->layerMask, n = m;
            for (auto [from, to] : {std::pair{layer::kBlueBody, layer::kRedBody},
                                    std::pair{layer::kBlueWeapon, layer::kRedWeapon},
                                    std::pair{layer::kBlueSpecial, layer::kRedSpecial}})
                if (m & layer::Bit(from)) n = (n & ~layer::Bit(from)) | layer::Bit(to);
            f->layerMask = n;
        }
        o.setLayer(layer::kBlueWeapon);
    } else if (l == layer::kRedSpecial) {
        o.setLayer(layer::kBlueSpecial);
    }
}

}  // namespace game
