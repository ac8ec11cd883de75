/*
 * Polls both trains every frame and turns what it reads into lamp colours and active zones. It
 * keeps no state of its own: the zones follow the counters that MovibleObject counts down in
 * physics ticks, the lamps follow the trains' positions. Zones are only switched on here, never
 * off.
 */
#include "arenas/GareManager.hpp"

#include <cmath>

namespace game {

namespace {
// The counter of the other leg is ignored, since only the one belonging to the current state is
// running; a pausing train is never due.
bool ZoneDue(const MovibleObject* m) {
    return m &&
           ((m->state == 1 && m->time1Actual == 900) || (m->state == 2 && m->time2Actual == 900));
}

void Warn(GameObject* train, GameObject* lamp) {
    Sprite* s = lamp ? lamp->get<Sprite>() : nullptr;
    if (!train || !s) return;
    // The station is taken to be at world x = 0, so -80 and 80 both still give red.
    s->color =
        std::fabs(train->position().x) <= 80 ? Color(1, 0, 0, 0.3f) : Color(0, 0.2f, 0, 0.3f);
}
}  // namespace

void GareManager::FrameTick() {
    if (ZoneDue(TainHaut.get()))
        if (GameObject* z = ZoneDangeHaut.get()) z->setActive(true);
    if (ZoneDue(TainBas.get()))
        if (GameObject* z = ZoneDangeBas.get()) z->setActive(true);
    Warn(Train1.get(), AlarmeHaut.get());
    Warn(Train2.get(), AlarmeBas.get());
}

void GareManager::Describe(TypeBuilder<GareManager>& t) {
    t.field("Train1", &GareManager::Train1, "the upper train")
        .field("Train2", &GareManager::Train2, "the lower train")
        .field("AlarmeHaut", &GareManager::AlarmeHaut, "warning lamp of the upper track")
        .field("AlarmeBas", &GareManager::AlarmeBas, "warning lamp of the lower track")
        .field("ZoneDangeHaut", &GareManager::ZoneDangeHaut, "danger zone of the upper track")
        .field("ZoneDangeBas", &GareManager::ZoneDangeBas, "danger zone of the lower track")
        .field("TainHaut", &GareManager::TainHaut, "timetable of the upper train")
        .field("TainBas", &GareManager::TainBas, "timetable of the lower train");
}

}  // namespace game
