#include "match/WeaponChoose.hpp"

#include "engine/core/World.hpp"
#include "state/Markers.hpp"
#include "state/WeaponTable.hpp"

namespace game {

void weaponChoose::OnStart() {
    World& w = world();
    SkinChoose = GameManager::instance(world());
    Choose1 = Choose2 = 32;
    GameManager* gm = SkinChoose.get();
    if (!gm) return;
    Random& r = w.random();
    // Only weapons whose objects exist can be drawn (while any does).
    auto anyBuilt = [&](bool red) {
        for (int n = 1; n <= kWeaponCount; ++n)
            if (built(n, red)) return true;
        return false;
    };
    auto usable = [&](int choose, bool red) { return !anyBuilt(red) || built(choose + 1, red); };
    auto draw = [&](bool red) {
        int c = r.rangeInt(0, 31);
        for (int guard = 0; !usable(c, red) && guard < 100000; ++guard)
            c = r.rangeInt(0, 31);
        return c;
    };
    if (gm->weaponB == 0) Choose1 = draw(false);
    if (gm->weaponR == 0) {
        Choose2 = draw(true);
        if (gm->weaponB == 0 && gm->RandomSameWeapon && usable(Choose1, true)) Choose2 = Choose1;
    }
    for (SkinBleu* s : w.findAll<SkinBleu>(true))
        if (s->num == gm->AccesorieB) s->gameObject().setActive(true);
    for (SkinRouge* s : w.findAll<SkinRouge>(true))
        if (s->num == gm->AccesorieR) s->gameObject().setActive(true);
    auto activate = [&](const char* name) {
        if (!name) return;
        auto it = objects.find(name);
        if (it != objects.end())
            if (GameObject* o = it->second.get()) o->setActive(true);
    };
    for (const WeaponInfo& wi : WeaponTable()) {
        if (wi.number == 0) continue;
        if (gm->weaponB == wi.number || Choose1 == wi.number - 1)
            for (const char* n : wi.blue)
                activate(n);
    }
    for (const WeaponInfo& wi : WeaponTable()) {
        if (wi.number == 0) continue;
        if (gm->weaponR == wi.number || Choose2 == wi.number - 1)
            for (const char* n : wi.red)
                activate(n);
    }
    for (Effacable* e : w.findAll<Effacable>(true))
        if (!e->gameObject().activeInHierarchy()) w.destroy(&e->gameObject());
    Invoke("Destrox", 0.1f);
}

bool weaponChoose::built(int number, bool red) const {
    if (number < 1 || number > kWeaponCount) return false;
    const WeaponInfo& wi = WeaponTable()[static_cast<size_t>(number)];
    const char* const* names = red ? wi.red : wi.blue;
    for (int k = 0; k < 2; ++k) {
        if (!names[k]) continue;
        auto it = objects.find(names[k]);
        if (it == objects.end() || !it->second) return false;
    }
    return true;
}

void weaponChoose::Describe(TypeBuilder<weaponChoose>& t) {
    t.method("Destrox", &weaponChoose::Destrox);
    for (const WeaponInfo& wi : WeaponTable())
        for (const char* const* names : {wi.blue, wi.red})
            for (int k = 0; k < 2; ++k)
                if (const char* n = names[k]) {
                    std::string key = n;
                    t.custom(
                        key,
                        [key](weaponChoose& b, FieldSource& s) {
                            FieldCodec<Ref<GameObject>>::read(b.objects[key], s);
                        },
                        "reference", "weapon object");
                }
}

}  // namespace game
