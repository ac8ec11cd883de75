// Implemented by the boots weapon's behaviour: lethal zones treat a boot as part of the
// fighter that wears it.
#pragma once

namespace game {

class BootMarker {
  public:
    virtual ~BootMarker() = default;
};

}  // namespace game
