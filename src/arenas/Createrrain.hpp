// A pool that drops terrain blocks: at start it makes `pooledAmount` hidden copies of `bloc`;
// after `TimeDepartBloc` s and then every `fireTime` s it shows the first hidden copy at a
// random place of its area (nothing when every copy is out). A copy comes back by hiding.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

class Createrrain : public Behaviour {
  public:
    TemplateRef bloc;
    int32_t pooledAmount = 3;
    std::vector<Ref<GameObject>> blocs;
    float fireTime = 10;
    float TimeDepartBloc = 0;
    float MinPosition = 0, MaxPosition = 0;
    float hauteurObjectmin = 0, hauteurObjectmax = 0;
    float xpos = 0, ypos = 0;
    Vec2 blocPoolPosition{10, 3};

    void OnStart() override;
    void CreaBlocs();
    static void Describe(TypeBuilder<Createrrain>& t);
};

}  // namespace game
