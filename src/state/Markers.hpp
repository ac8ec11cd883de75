// Marker behaviours: no logic, found by type.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"

namespace game {

using namespace sf;

// An accessory picture or costume of the blue (SkinBleu) or red (SkinRouge) fighter.
class SkinBleu : public Behaviour {
  public:
    int32_t num = 0;        // accessory number
    int32_t UnlockNum = 0;  // bit of the owned set that owns it
    bool Accessible = false;
    static void Describe(TypeBuilder<SkinBleu>& t) {
        t.field("num", &SkinBleu::num, "accessory number")
            .field("UnlockNum", &SkinBleu::UnlockNum, "bit of the owned-accessory set that owns it")
            .field("Accessible", &SkinBleu::Accessible, "owned");
    }
};
class SkinRouge : public Behaviour {
  public:
    int32_t num = 0;
    int32_t UnlockNum = 0;
    bool Accessible = false;
    static void Describe(TypeBuilder<SkinRouge>& t) {
        t.field("num", &SkinRouge::num, "accessory number")
            .field("UnlockNum", &SkinRouge::UnlockNum,
                   "bit of the owned-accessory set that owns it")
            .field("Accessible", &SkinRouge::Accessible, "owned");
    }
};
// Every accessory picture.
class skin : public Behaviour {
  public:
    static void Describe(TypeBuilder<skin>&) {}
};
// A weapon picture of the blue (ArmeBleu) or red (ArmeRouge) panel.
class ArmeBleu : public Behaviour {
  public:
    int32_t num = 0;
    static void Describe(TypeBuilder<ArmeBleu>& t) {
        t.field("num", &ArmeBleu::num, "weapon number");
    }
};
class ArmeRouge : public Behaviour {
  public:
    int32_t num = 0;
    static void Describe(TypeBuilder<ArmeRouge>& t) {
        t.field("num", &ArmeRouge::num, "weapon number");
    }
};
// An arena preview.
class map : public Behaviour {
  public:
    int32_t MapNum = 0;
    static void Describe(TypeBuilder<map>& t) { t.field("MapNum", &map::MapNum, "arena number"); }
};
// Removed after weapon assignment when left inactive.
class Effacable : public Behaviour {
  public:
    static void Describe(TypeBuilder<Effacable>&) {}
};
// An enabled one lets a loose object pass portals as one body.
class teleportable : public Behaviour {
  public:
    static void Describe(TypeBuilder<teleportable>&) {}
};
class skip : public Behaviour {
  public:
    static void Describe(TypeBuilder<skip>&) {}
};

}  // namespace game
