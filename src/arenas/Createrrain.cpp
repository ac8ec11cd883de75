/*
 * Reuses a fixed set of block copies instead of making new ones during play. OnStart fills the
 * pool and schedules CreaBlocs by the name registered in Describe; each call then shows at most
 * one hidden copy.
 */
#include "arenas/Createrrain.hpp"

#include "engine/core/World.hpp"
#include "state/GameEvents.hpp"

namespace game {

void Createrrain::OnStart() {
    blocs.clear();
    if (bloc)
        for (int i = 0; i < pooledAmount; ++i)
            if (GameObject* copy = world().instantiate(bloc.name)) {
                // Hidden at once, because CreaBlocs takes only inactive copies as free.
                copy->setActive(false);
                blocs.push_back(copy);
            }
    InvokeRepeating("CreaBlocs", TimeDepartBloc, fireTime);
}

void Createrrain::CreaBlocs() {
    Random& r = world().random();
    // Both numbers are drawn before a free copy is looked for, so the world's random sequence
    // advances equally when the pool is exhausted.
    ypos = r.rangeFloat(hauteurObjectmin, hauteurObjectmax);
    xpos = r.rangeFloat(MinPosition, MaxPosition);
    blocPoolPosition = {xpos, ypos};
    for (const Ref<GameObject>& ref : blocs) {
        GameObject* copy = ref.get();
        if (!copy || copy->activeInHierarchy()) continue;
        // Placed before it is shown, so the block never appears active where it last hid.
        copy->setPositionAndRotation({xpos, ypos, 0}, gameObject().rotation());
        copy->setActive(true);
        EmitSpawn(world(), EventSide::Arena, copy->name.c_str(), blocPoolPosition);
        return;
    }
}

void Createrrain::Describe(TypeBuilder<Createrrain>& t) {
    t.field("bloc", &Createrrain::bloc, "template of the dropped block")
        .field("pooledAmount", &Createrrain::pooledAmount, "copies made at start")
        .field("fireTime", &Createrrain::fireTime, "seconds between drops")
        .field("TimeDepartBloc", &Createrrain::TimeDepartBloc, "seconds before the first drop")
        .field("MinPosition", &Createrrain::MinPosition, "lowest x of a drop")
        .field("MaxPosition", &Createrrain::MaxPosition, "highest x of a drop")
        .field("hauteurObjectmin", &Createrrain::hauteurObjectmin, "lowest y of a drop")
        .field("hauteurObjectmax", &Createrrain::hauteurObjectmax, "highest y of a drop")
        .method("CreaBlocs", &Createrrain::CreaBlocs);
}

}  // namespace game
