/*
 * Runs the object world: it owns the objects, drives the behaviour hooks from load to disable, and
 * advances time. A frame turns elapsed units into physics ticks, then delayed calls, frame hooks,
 * late hooks and visibility events, and ends with the deferred work. Destruction and scene loads
 * requested during a frame wait in queues until then, so the raw pointers in the hook snapshots
 * stay valid while hooks run. The sorted behaviour list and its version number are shared state:
 * code that changes the list must raise the version, or the cached hook lists go stale.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"

namespace sf {

namespace {
// Erases `x` from a list that holds it at most once.
template <class T>
void EraseOne(std::vector<T*>& list, T* x) {
    auto it = std::find(list.begin(), list.end(), x);
    if (it != list.end()) list.erase(it);
}
}  // namespace

const Registry& RegistryOf(const World& w) {
    return w.registry();
}

TypeRegistry& Types() {
    // Built on the first call, so code that registers types during static initialisation finds it
    // ready whatever the order of the source files.
    static TypeRegistry registry;
    return registry;
}

int64_t Clock::SecondsToUnits(float s) {
    // Rounds to the nearest unit rather than down: 0.02 s gives 6 units, while 0.001 s is 0.3 of a
    // unit and gives 0.
    return static_cast<int64_t>(std::llround(static_cast<double>(s) * kUnitsPerSecond));
}

World::World(Services services, uint64_t seed) : services_(services), random_(seed) {
    scene_ = std::make_unique<Scene>();
    if (services_.physics) services_.physics->setWorld(this);
    // Room for the delayed calls of a busy round, so that scheduling never allocates.
    calls_.reserve(256);
    dueCalls_.reserve(256);
}

World::~World() {
    // Tear down without running hooks. Engine resources go first, joints before bodies,
    // while every object still exists; then the objects themselves.
    calls_.clear();
    startQueue_.clear();
    behaviours_.clear();
    ++behavioursVersion_;
    // Joints get this call a second time in the next loop, so releasing must tolerate being
    // repeated.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (dynamic_cast<Joint*>(c.get())) c->releaseEngineResources();
    for (auto& o : objects_)
        for (auto& c : o->components_)
            c->releaseEngineResources();
    for (auto& o : objects_)
        for (auto& c : o->components_)
            registry_.remove(c.get());
    for (auto& o : objects_)
        registry_.remove(o.get());
    objects_.clear();
    if (services_.physics) services_.physics->setWorld(nullptr);
}

// A parent decides the scene and persistence of the new object, and `scene` is then ignored. With
// neither parent nor scene the object is owned by the world but sits in no root list, so the tree
// walks and searches do not reach it.
GameObject* World::createDetached(const std::string& name, GameObject* parent, Scene* scene) {
    auto o = std::make_unique<GameObject>();
    GameObject* raw = o.get();
    registry_.add(this, raw);
    raw->name = name;
    raw->scene_ = parent ? parent->scene_ : scene;
    raw->parent_ = parent;
    if (parent) {
        parent->children_.push_back(raw);
        raw->persistent_ = parent->persistent_;
    } else if (raw->scene_) {
        raw->scene_->roots.push_back(raw);
    }
    objects_.push_back(std::move(o));
    return raw;
}

GameObject* World::createObject(const std::string& name, GameObject* parent) {
    GameObject* o = createDetached(name, parent, scene_.get());
    o->live_ = true;
    // The object starts out active only if its parent is; under an inactive parent it waits for
    // the parent's activation.
    o->refreshActive(!parent || parent->activeInHierarchy_);
    return o;
}

// Takes ownership of the component and registers it before the object or any hook sees it. On a
// live, active object the hooks run inside this call, so the component must be fully set up
// beforehand.
void World::attach(GameObject* o, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    registry_.add(this, raw);
    o->addComponentRaw(std::move(c));
    if (Behaviour* b = raw->asBehaviour()) {
        if (!b->type_) {
            LogError("behaviour added without a registered type on '" + o->path() + "'");
        }
        // The creation number breaks ties between behaviours whose types have the same order. The
        // dirty flag set below delays the sort to the next physics tick, and until then the
        // newcomer stays at the end.
        b->order_ = ++behaviourSeq_;
        behaviours_.push_back(b);
        ++behavioursVersion_;
        behavioursDirty_ = true;
        if (o->live_ && o->activeInHierarchy_) behaviourActivated(b);
    } else if (o->live_ && o->activeInHierarchy_) {
        raw->onActiveChanged(true);
    }
}

Behaviour* World::addBehaviour(GameObject* o, const TypeInfo& type) {
    if (!type.create || !type.behaviour) {
        LogError("behaviour type is not registered (object '" + o->path() + "')");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    auto* b = static_cast<Behaviour*>(c.get());
    // Must come before attaching, which may run OnLoad at once; a delayed call scheduled from
    // there looks up its method through the type.
    b->type_ = &type;
    attach(o, std::move(c));
    return b;
}

Component* World::addComponent(GameObject* o, const TypeInfo& type) {
    // Behaviour types need the other path because it records the type on the new instance.
    if (type.behaviour) return addBehaviour(o, type);
    if (!type.create) {
        LogError("component type is not registered (object '" + o->path() + "')");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    Component* raw = c.get();
    attach(o, std::move(c));
    return raw;
}

void World::destroy(GameObject* o) {
    if (!o || o->destroyPending_) return;
    // Hooks see the object as gone from now on; memory is released at the end of the frame.
    o->refreshActive(false);
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->destroyPending_ = true;
        g->activeInHierarchy_ = false;
        for (GameObject* c : g->children_)
            mark(c);
    };
    mark(o);
    destroyQueue_.push_back(o);
}

void World::destroy(Behaviour* b) {
    if (!b || b->destroyPending_) return;
    // Unlike destroying an object, this leaves OnDisable to the end of the frame. Until then the
    // flag keeps ticks, starts and delayed calls away from the behaviour.
    b->destroyPending_ = true;
    behaviourDestroyQueue_.push_back(b);
}

void World::keepAcrossLoads(GameObject* o) {
    if (!o) return;
    // Persistence applies to whole trees, so asking for a child keeps its root and everything
    // below it. Leaving the scene's root list is what saves the tree, because unloading walks just
    // that list.
    GameObject* r = o->root();
    if (r->persistent_) return;
    if (r->scene_) {
        auto& roots = r->scene_->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), r), roots.end());
    }
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->persistent_ = true;
        g->scene_ = nullptr;
        for (GameObject* c : g->children_)
            mark(c);
    };
    mark(r);
    persistent_.push_back(r);
}

namespace {
// The first active object named `name` in `g`'s tree, depth first; the first inactive one is
// kept in `inactive` as it goes.
GameObject* FindIn(GameObject* g, const std::string& name, GameObject*& inactive) {
    if (!g->destroyed() && g->name == name) {
        if (g->activeInHierarchy()) return g;
        if (!inactive) inactive = g;
    }
    for (GameObject* c : g->children())
        if (GameObject* found = FindIn(c, name, inactive)) return found;
    return nullptr;
}
}  // namespace

GameObject* World::find(const std::string& name) const {
    // Shared by both searches, so an inactive surviving object is returned only when the active
    // scene has no active object of that name either.
    GameObject* inactive = nullptr;
    for (GameObject* r : persistent_)
        if (GameObject* found = FindIn(r, name, inactive)) return found;
    for (GameObject* r : scene_->roots)
        if (GameObject* found = FindIn(r, name, inactive)) return found;
    return inactive;
}

std::vector<GameObject*> World::findAllByName(const std::string& name, bool includeInactive) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject* g) {
        if (!g->destroyPending_ && g->name == name && (includeInactive || g->activeInHierarchy_))
            out.push_back(g);
    });
    return out;
}

std::vector<GameObject*> World::findWithTag(const std::string& tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject* g) {
        if (!g->destroyPending_ && g->tag == tag && (includeInactive || g->activeInHierarchy_))
            out.push_back(g);
    });
    return out;
}

GameObject* World::instantiate(const std::string& templateName, GameObject* parent,
                               const TemplateArgs& args) {
    if (!services_.scenes) return nullptr;
    GameObject* root = services_.scenes->instantiate(*this, templateName, parent, args);
    if (!root) return nullptr;
    // The whole tree is marked live before the first hook runs. A hook that enables a behaviour
    // elsewhere in the new tree would otherwise have no effect at once, because enabled changes on
    // objects that are not live are ignored.
    std::function<void(GameObject*)> live = [&](GameObject* g) {
        g->live_ = true;
        for (GameObject* c : g->children_)
            live(c);
    };
    live(root);
    root->refreshActive(!parent || parent->activeInHierarchy_);
    return root;
}

void World::activateScene(Scene& scene) {
    std::function<void(GameObject*)> live = [&](GameObject* g) {
        g->live_ = true;
        for (GameObject* c : g->children_)
            live(c);
    };
    for (GameObject* r : scene.roots)
        live(r);
    std::vector<GameObject*> roots = scene.roots;  // load hooks may move roots away
    // The pending check is made per root, as a hook of an earlier root may have destroyed a later
    // one. Roots created by hooks are missing from the copy, but createObject has already
    // activated them.
    for (GameObject* r : roots)
        if (!r->destroyPending_) r->refreshActive(true);
}

// --- lifecycle ---

void World::behaviourActivated(Behaviour* b) {
    if (b->destroyPending_) return;
    // The flag is set before the hook so that OnLoad runs once even if it leads back here. If
    // OnLoad enables its own behaviour, the nested call runs OnEnable and the outer one skips it
    // through enableCalled_.
    if (!b->loaded_) {
        b->loaded_ = true;
        b->OnLoad();
        // OnLoad may have destroyed the behaviour or switched its object off; OnEnable must then
        // not run.
        if (b->destroyPending_ || !b->gameObject().activeInHierarchy_) return;
    }
    if (b->enabled_ && !b->enableCalled_) {
        b->enableCalled_ = true;
        b->OnEnable();
        // OnStart happens once in a behaviour's life, and the queued flag prevents a second entry
        // when it is switched off and on again before the start runs.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startQueue_.push_back(b);
        }
    }
}

void World::behaviourDeactivated(Behaviour* b) {
    // Pairs each OnDisable with an earlier OnEnable, so the several teardown paths may call this
    // repeatedly without running the hook twice.
    if (b->enableCalled_) {
        b->enableCalled_ = false;
        b->OnDisable();
    }
}

void World::behaviourEnabledChanged(Behaviour* b) {
    GameObject& o = b->gameObject();
    // On an inactive object only the flag changes; the next activation reads it and runs the hooks
    // then.
    if (!o.live_ || !o.activeInHierarchy_ || b->destroyPending_) return;
    if (b->enabled_) {
        behaviourActivated(b);
    } else {
        behaviourDeactivated(b);
    }
}

void World::runStarts() {
    // Swapped with a kept batch, so neither list gives its memory back (objects of a pool start
    // on their first showing, often during play); a start hook that runs the starts again gets
    // a batch of its own.
    std::vector<Ref<Behaviour>> own;
    std::vector<Ref<Behaviour>>& batch = inStarts_ ? own : startBatch_;
    bool outer = !inStarts_;
    inStarts_ = true;
    // Starts queued by OnStart hooks run in further rounds of the same call. After 16 rounds the
    // rest stays queued for the next call, so hooks that keep creating starting behaviours cannot
    // hang the frame.
    for (int guard = 0; guard < 16 && !startQueue_.empty(); ++guard) {
        batch.clear();
        batch.swap(startQueue_);
        for (size_t i = 0; i < batch.size(); ++i) {
            Ref<Behaviour>& r = batch[i];
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared even when the start is skipped below, since a behaviour disabled in the
            // meantime must be able to queue again on its next enable.
            b->startQueued_ = false;
            if (b->started_ || b->destroyPending_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            b->OnStart();
        }
    }
    if (outer) inStarts_ = false;
}

namespace {
// Asked right before each hook instead of when the snapshot is made, so a behaviour switched off
// by an earlier hook in the same pass is skipped.
bool Ticks(Behaviour* b) {
    return b->started() && b->enabled() && b->gameObject().activeInHierarchy();
}
}  // namespace

void World::runPhysicsTick() {
    if (onTickStart) onTickStart();
    if (services_.input) services_.input->beginTick();
    if (behavioursDirty_) {
        std::stable_sort(behaviours_.begin(), behaviours_.end(), [](Behaviour* a, Behaviour* b) {
            if (a->type_->order != b->type_->order) return a->type_->order < b->type_->order;
            return a->order_ < b->order_;
        });
        // The same behaviours in a new order still need a new version, or the cached hook lists
        // would keep the old order.
        ++behavioursVersion_;
        behavioursDirty_ = false;
    }
    runStarts();
    // Behaviours added during the loop are sorted in and ticked from the next tick on.
    std::vector<Behaviour*>& snapshot =
        hookSnapshot(physicsHook_, &TypeInfo::physicsTick, tickSnapshot_);
    for (Behaviour* b : snapshot)
        if (!b->destroyPending_ && Ticks(b)) b->PhysicsTick();
    if (services_.physics) {
        if (beforePhysicsStep) beforePhysicsStep();
        services_.physics->step(Clock::kTickPeriod);
        if (afterPhysicsStep) afterPhysicsStep();
        services_.physics->deliverEvents();
    }
    // Raised after the hooks and the step: the first tick's hooks read 0, and onTickEnd reads 1.
    clock_.tickCount++;
    if (onTickEnd) onTickEnd();
}

void World::runDelayedCalls() {
    int64_t now = clock_.gameUnits;
    // Each round runs a repeating call once, so a late one catches up over several rounds. With a
    // period of 3 units, due at 3 and the time at 10, it runs for 3, 6 and 9 and is left due at
    // 12. The limit of 64 rounds stops methods that keep scheduling themselves with no delay.
    for (int guard = 0; guard < 64; ++guard) {
        dueCalls_.clear();
        for (auto& c : calls_)
            if (c.due <= now) dueCalls_.push_back(c);
        if (dueCalls_.empty()) return;
        std::sort(dueCalls_.begin(), dueCalls_.end(), [](const Call& a, const Call& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        // Repeating calls move on by their period; one-shot calls leave the list.
        calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                    [&](Call& c) {
                                        if (c.due > now) return false;
                                        if (c.period > 0 && c.target) {
                                            c.due += c.period;
                                            return false;
                                        }
                                        return true;
                                    }),
                     calls_.end());
        for (auto& c : dueCalls_) {
            Behaviour* b = c.target.get();
            // Only existence counts here: a disabled behaviour, or one on an inactive object,
            // still receives its delayed calls.
            if (!b || b->destroyPending_) continue;
            // A cancelled call must not run even if it was already due.
            if (c.period > 0) {
                bool still = false;
                for (auto& k : calls_)
                    if (k.seq == c.seq) still = true;
                if (!still) continue;
            }
            c.method->call(*b);
        }
    }
}

void World::schedule(Behaviour* b, const char* method, float delay, float period) {
    // The name is resolved now, so a wrong one is logged at the point of scheduling and nothing is
    // queued.
    const MethodInfo* m = b->type_ ? b->type_->method(method) : nullptr;
    if (!m) {
        LogError(std::string("no method '") + method + "' on " + b->kindName() + " of '" +
                 b->gameObject().path() + "'");
        return;
    }
    // Game time moves on after a frame's ticks, so a delay set in a tick counts from the frame's
    // start. At time 100 in a 5-unit frame, a delay of 0.01 s is due at 103 and runs in that same
    // frame, at 105.
    int64_t now = clock_.gameUnits;
    int64_t d = std::max<int64_t>(0, Clock::SecondsToUnits(delay));
    // Zero marks a one-shot call, so a positive period is kept at 1 unit or more: 0.001 s rounds
    // to 0 and would otherwise run just once.
    int64_t p = period > 0 ? std::max<int64_t>(1, Clock::SecondsToUnits(period)) : 0;
    calls_.push_back({b, m, now + d, p, ++callSeq_});
}

void World::cancel(Behaviour* b, const char* method) {
    // A null method name matches every call of the behaviour.
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const Call& c) {
                                    return c.target.get() == b &&
                                           (!method || c.method->name == method);
                                }),
                 calls_.end());
}

bool World::isScheduled(const Behaviour* b, const char* method) const {
    for (auto& c : calls_)
        if (c.target.get() == b && (!method || c.method->name == method)) return true;
    return false;
}

void World::runFrame(int64_t unscaledUnits) {
    Clock& k = clock_;
    k.unscaledFrameDelta = static_cast<float>(unscaledUnits) / Clock::kUnitsPerSecond;
    int64_t scaled;
    // Normal speed stays in whole units without rounding. Other speeds carry the fraction: at 0.5,
    // two frames of 5 units give 2 (carry 0.5) and then 3, which add up to the exact 5.
    if (k.timeScale == 1.0f) {
        scaled = unscaledUnits;
    } else if (k.timeScale <= 0.0f) {
        scaled = 0;
    } else {
        double s = static_cast<double>(unscaledUnits) * static_cast<double>(k.timeScale) +
                   k.gameUnitsFraction;
        scaled = static_cast<int64_t>(std::floor(s));
        k.gameUnitsFraction = s - static_cast<double>(scaled);
    }
    k.frameDelta = static_cast<float>(scaled) / Clock::kUnitsPerSecond;
    if (services_.input) services_.input->beginFrame();
    runStarts();
    // With 5-unit frames and 6-unit ticks the remainders run 5, 4, 3, 2, 1, 0: the first frame has
    // no tick and the next five have one each.
    k.tickAccumulator += scaled;
    // A stalled machine never spirals: at most 8 ticks catch up in one frame.
    int ticks = 0;
    while (k.tickAccumulator >= Clock::kUnitsPerTick) {
        k.tickAccumulator -= Clock::kUnitsPerTick;
        if (++ticks > 8) {
            // Drops the backlog instead of saving it for later. A 100-unit frame runs 8 ticks (48
            // units) and forgets the other 52, although game time below still advances by 100.
            k.tickAccumulator = 0;
            break;
        }
        runPhysicsTick();
    }
    k.gameUnits += scaled;
    runDelayedCalls();
    // Starts what the ticks and delayed calls created, so that it gets its frame hook in this same
    // frame.
    runStarts();
    // Who runs the late hooks and hears of visibility is settled before the frame hooks.
    std::vector<Behaviour*>& frame = hookSnapshot(frameHook_, &TypeInfo::frameTick, frameSnapshot_);
    std::vector<Behaviour*>& late =
        hookSnapshot(lateHook_, &TypeInfo::lateFrameTick, lateSnapshot_);
    std::vector<Behaviour*>& watching =
        hookSnapshot(visibilityHook_, &TypeInfo::visibilityEvents, visibilitySnapshot_);
    for (Behaviour* b : frame)
        if (!b->destroyPending_ && Ticks(b)) b->FrameTick();
    for (Behaviour* b : late)
        if (!b->destroyPending_ && Ticks(b)) b->LateFrameTick();
    if (isVisible) deliverVisibility(watching);
    endOfFrame();
    k.frameCount++;
}

void World::setDrawsFrames(bool draws) {
    if (draws == drawsFrames_) return;
    drawsFrames_ = draws;
    // The behaviour list has not changed, so its version would not trigger a rebuild; an
    // impossible version forces one. The physics and visibility lists do not depend on this
    // setting.
    frameHook_.version = lateHook_.version = ~uint64_t{0};
}

std::vector<Behaviour*>& World::hookSnapshot(HookList& hook, bool TypeInfo::*runs,
                                             std::vector<Behaviour*>& snapshot) {
    // `runs` selects the type flag that admits a behaviour to the list. The drawing-only filter
    // applies to the two frame hooks alone, so such types keep their physics ticks and visibility
    // events.
    if (hook.version != behavioursVersion_) {
        hook.list.clear();
        const bool frameHook = runs == &TypeInfo::frameTick || runs == &TypeInfo::lateFrameTick;
        for (Behaviour* b : behaviours_)
            if (!b->type_ ||
                (b->type_->*runs && (drawsFrames_ || !frameHook || !b->type_->drawingOnly)))
                hook.list.push_back(b);
        hook.version = behavioursVersion_;
    }
    // Callers walk a copy, so a rebuild of the cached list during a hook cannot disturb their
    // loop; assigning reuses the memory of earlier frames.
    snapshot.assign(hook.list.begin(), hook.list.end());
    return snapshot;
}

void World::deliverVisibility(const std::vector<Behaviour*>& behaviours) {
    for (Behaviour* b : behaviours) {
        // No event comes before OnLoad, but a disabled behaviour on an active object does get
        // them. While the object is inactive the last state is kept, and a difference is reported
        // once it is active again.
        if (!b->type_ || !b->type_->visibilityEvents || b->destroyPending_ || !b->loaded_) continue;
        const GameObject& o = b->gameObject();
        if (!o.activeInHierarchy_) continue;
        bool seen = isVisible(o);
        if (seen == b->seen_) continue;
        b->seen_ = seen;
        if (seen)
            b->OnBecameVisible();
        else
            b->OnBecameInvisible();
    }
}

void World::endOfFrame() {
    // Walked by index because an OnDisable hook may destroy further behaviours, which are appended
    // and handled in this same pass.
    for (size_t i = 0; i < behaviourDestroyQueue_.size(); ++i) {
        Behaviour* b = behaviourDestroyQueue_[i];
        behaviourDeactivated(b);
        GameObject& o = b->gameObject();
        registry_.remove(b);
        EraseOne(behaviours_, b);
        ++behavioursVersion_;
        auto& comps = o.components_;
        comps.erase(
            std::remove_if(comps.begin(), comps.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == b; }),
            comps.end());
    }
    behaviourDestroyQueue_.clear();
    if (!destroyQueue_.empty()) {
        std::vector<GameObject*> q;
        // Objects destroyed by hooks during this pass land in the emptied queue and wait for the
        // next end of frame.
        q.swap(destroyQueue_);
        for (GameObject* o : q)
            destroyNow(o);
        // Memory is freed only after the whole queue is done, since a queued child may already
        // have gone with its parent and destroyNow still reads its handle.
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<GameObject>& g) {
                                          return g->handle().gen == 0;
                                      }),
                       objects_.end());
    }
    if (!pendingLoad_.empty()) {
        std::string name;
        // Emptied before loading, so a load requested by the new scene's hooks is kept for the
        // next end of frame.
        name.swap(pendingLoad_);
        // A scene that cannot be built must not take the game down: what was built of it
        // goes, and the first scene (the menu) is loaded instead.
        try {
            doLoad(name);
        } catch (const std::exception& e) {
            LogError("cannot load scene '" + name + "': " + e.what());
            unloadScene();
            std::string first = services_.scenes ? services_.scenes->sceneNameForIndex(0) : "";
            // If the first scene is the one that failed, it is not tried again and the world is
            // left with an empty scene.
            if (!first.empty() && first != name) {
                try {
                    doLoad(first);
                } catch (const std::exception& e2) {
                    LogError("cannot load scene '" + first + "' either: " + e2.what());
                    unloadScene();
                }
            }
        }
    }
}

void World::destroyNow(GameObject* o) {
    if (o->handle().gen == 0) return;  // already gone with an ancestor
    // Children first; detach from the parent or the root list.
    std::vector<GameObject*> kids = o->children_;
    for (GameObject* c : kids)
        destroyNow(c);
    if (o->parent_) {
        EraseOne(o->parent_->children_, o);
    } else if (o->persistent_) {
        EraseOne(persistent_, o);
    } else if (o->scene_) {
        EraseOne(o->scene_->roots, o);
    }
    for (auto& c : o->components_)
        if (Behaviour* b = c->asBehaviour()) {
            behaviourDeactivated(b);
            EraseOne(behaviours_, b);
            ++behavioursVersion_;
        }
    // Joints go before bodies and colliders, and engine resources before the components,
    // so that no component looks at a half-destroyed neighbour.
    for (auto& c : o->components_)
        if (ComponentCast<Joint>(c.get())) c->onActiveChanged(false);
    for (auto& c : o->components_)
        c->onActiveChanged(false);
    for (auto& c : o->components_)
        c->releaseEngineResources();
    for (auto& c : o->components_)
        registry_.remove(c.get());
    o->components_.clear();
    o->children_.clear();
    // The object is now gone for handles, but its memory stays in objects_ until the caller sweeps
    // out entries whose generation is 0.
    registry_.remove(o);
}

void World::requestLoad(const std::string& name) {
    // A later request in the same frame replaces this one. A name that cannot be loaded shows up
    // only at the load, whereas an unknown build index is reported at once.
    pendingLoad_ = name;
}

void World::requestLoad(int buildIndex) {
    if (!services_.scenes) return;
    std::string n = services_.scenes->sceneNameForIndex(buildIndex);
    if (n.empty()) {
        LogError("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = n;
}

void World::loadNow(const std::string& name) {
    // Exceptions from building the scene reach the caller here; the fallback to the first scene
    // belongs to the end of the frame.
    doLoad(name);
}

void World::unloadScene() {
    std::vector<GameObject*> roots = scene_->roots;
    // All roots are switched off and marked before any is destroyed, so disable hooks can still
    // reach objects in the other trees. Persistent trees are not in this list and stay.
    for (GameObject* r : roots) {
        r->refreshActive(false);
        std::function<void(GameObject*)> mark = [&](GameObject* g) {
            g->destroyPending_ = true;
            for (GameObject* c : g->children_)
                mark(c);
        };
        mark(r);
    }
    for (GameObject* r : roots)
        destroyNow(r);
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& g) { return g->handle().gen == 0; }),
        objects_.end());
    startQueue_.clear();
}

void World::doLoad(const std::string& name) {
    // Without a scene source the current scene is left as it is.
    if (!services_.scenes) return;
    unloadScene();
    // The new scene is in place before it is built, so if building throws, unloadScene finds the
    // partly built roots and can remove them.
    scene_ = std::make_unique<Scene>();
    scene_->name = name;
    scene_->buildIndex = services_.scenes->sceneIndexForName(name);
    services_.scenes->buildScene(*this, *scene_, name);
    // Counted before activation, so load hooks already see the new number; onSceneLoaded comes
    // after those hooks.
    ++sceneLoads_;
    activateScene(*scene_);
    if (onSceneLoaded) onSceneLoaded(*this);
}

// --- Behaviour ---

void Behaviour::setEnabled(bool e) {
    // Setting the same value again runs no hooks.
    if (enabled_ == e) return;
    enabled_ = e;
    world().behaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && gameObject().activeInHierarchy();
}

void Behaviour::Invoke(const char* method, float delaySeconds) {
    // A period of zero makes the call one-shot.
    world().schedule(this, method, delaySeconds, 0);
}
void Behaviour::InvokeRepeating(const char* method, float delaySeconds, float periodSeconds) {
    world().schedule(this, method, delaySeconds, periodSeconds);
}
void Behaviour::CancelInvoke() {
    world().cancel(this, nullptr);
}
void Behaviour::CancelInvoke(const char* method) {
    world().cancel(this, method);
}
bool Behaviour::IsInvoking(const char* method) const {
    return world().isScheduled(this, method);
}
const char* Behaviour::kindName() const {
    return type_ ? type_->name.c_str() : "Behaviour";
}
GameObject* Behaviour::Find(const std::string& name) const {
    return world().find(name);
}
void Behaviour::DestroySelf() {
    // The behaviour stays usable until the end of the frame, so the calling hook can finish
    // normally.
    world().destroy(this);
}

}  // namespace sf
