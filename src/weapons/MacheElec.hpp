// The battle axe's handle: a thrown axe whose handle strikes first sends its shock wave too.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;
class DoubleAxe;

class macheElec : public Behaviour {
  public:
    Ref<DoubleAxe> axe;

    void ContactBegin(const Contact& c) override;
    static void Describe(TypeBuilder<macheElec>& t);
};

}  // namespace game
