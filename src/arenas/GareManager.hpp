// The station: two trains on their timetables. Each frame it lights a track's warning lamp red
// while its train is within 80 units of the station, and shows a track's danger zone when its
// train is 900 ticks from the end of a leg.
#pragma once

#include "arenas/MovibleObject.hpp"
#include "engine/render/Components.hpp"

namespace game {

class GareManager : public Behaviour {
  public:
    Ref<GameObject> Train1, Train2;
    Ref<GameObject> AlarmeHaut, AlarmeBas;
    Ref<GameObject> ZoneDangeHaut, ZoneDangeBas;
    Ref<MovibleObject> TainHaut, TainBas;

    void FrameTick() override;
    static void Describe(TypeBuilder<GareManager>& t);
};

}  // namespace game
