// Whatever offers "Watch Video" continues at the end of a survival run.
#pragma once

#include <cstdint>

namespace game {

class RunOffers {
  public:
    virtual ~RunOffers() = default;
    int32_t NumberReset = 1;
};

}  // namespace game
