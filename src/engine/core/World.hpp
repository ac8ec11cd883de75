// The world: every live scene object, the behaviour lifecycle, the scheduler, the clock,
// scene loading, and the services behaviours reach (physics, input, audio, settings, app).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Types.hpp"

namespace sf {

class PhysicsWorld;
class Input;
class Audio;
class Settings;
class AppServices;
class Camera;

// Clock of the run. Physics ticks at a fixed period; frames are decoupled. Time is kept in
// units of 1/300 s so that 60 Hz frames (5 units) and 50 Hz ticks (6 units) add up exactly.
struct Clock {
    static constexpr int64_t kUnitsPerSecond = 300;
    static constexpr int64_t kUnitsPerTick = 6;
    static constexpr float kTickPeriod = 0.02f;

    float timeScale = 1.0f;
    float frameDelta = 0;          // scaled duration of the current frame, seconds
    float unscaledFrameDelta = 0;  // seconds
    int64_t frameCount = 0;
    int64_t tickCount = 0;         // physics ticks run so far
    int64_t gameUnits = 0;         // scaled time, in units
    double gameUnitsFraction = 0;  // carry for time scales other than 0 and 1
    int64_t tickAccumulator = 0;   // scaled units not yet consumed by ticks
    double tickAccumulatorFraction = 0;

    float gameSeconds() const { return static_cast<float>(gameUnits) / kUnitsPerSecond; }
    static int64_t SecondsToUnits(float s);
};

class Scene {
  public:
    std::string name;
    int buildIndex = -1;
    std::vector<GameObject*> roots;
};

// A value given from code to a template parameter when the template is instanced.
struct TemplateArg {
    enum class Kind { Bool, Number, Text, Colour, Vector };
    std::string key;
    Kind kind = Kind::Bool;
    bool flag = false;
    double number = 0;
    std::string text;
    Color colour;
    Vec3 vector;
    TemplateArg(std::string k, bool v) : key(std::move(k)), kind(Kind::Bool), flag(v) {}
    TemplateArg(std::string k, int v) : key(std::move(k)), kind(Kind::Number), number(v) {}
    TemplateArg(std::string k, float v)
        : key(std::move(k)), kind(Kind::Number), number(static_cast<double>(v)) {}
    TemplateArg(std::string k, double v) : key(std::move(k)), kind(Kind::Number), number(v) {}
    TemplateArg(std::string k, const char* v) : key(std::move(k)), kind(Kind::Text), text(v) {}
    TemplateArg(std::string k, std::string v)
        : key(std::move(k)), kind(Kind::Text), text(std::move(v)) {}
    TemplateArg(std::string k, Color v) : key(std::move(k)), kind(Kind::Colour), colour(v) {}
    TemplateArg(std::string k, Vec3 v) : key(std::move(k)), kind(Kind::Vector), vector(v) {}
};
using TemplateArgs = std::vector<TemplateArg>;

// Builds scenes and instantiates templates from data; implemented by the asset loader.
class SceneSource {
  public:
    virtual ~SceneSource() = default;
    // Fills `scene` (objects are created inactive-in-hierarchy; the world activates them).
    virtual void buildScene(World& world, Scene& scene, const std::string& name) = 0;
    // `args` set template parameters; those the template does not declare are ignored.
    virtual GameObject* instantiate(World& world, const std::string& templateName,
                                    GameObject* parent, const TemplateArgs& args) = 0;
    virtual std::string sceneNameForIndex(int index) const = 0;
    virtual int sceneIndexForName(const std::string& name) const = 0;
    // A build setting: an address the game opens (store page, video channel...).
    virtual std::string link(const std::string& key) const = 0;
};

// A per-world service of the layers above the engine (the game's event stream, say): owned by
// the world, found by its type, and gone with the world.
class WorldExtension {
  public:
    virtual ~WorldExtension() = default;
};

struct Services {
    PhysicsWorld* physics = nullptr;
    Input* input = nullptr;
    Audio* audio = nullptr;
    Settings* settings = nullptr;
    AppServices* app = nullptr;
    SceneSource* scenes = nullptr;
};

class World {
  public:
    explicit World(Services services, uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- services ---
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    PhysicsWorld& physics() { return *services_.physics; }
    Input& input() { return *services_.input; }
    Audio& audio() { return *services_.audio; }
    Settings& settings() { return *services_.settings; }
    AppServices& app() { return *services_.app; }
    bool hasPhysics() const { return services_.physics != nullptr; }
    bool hasInput() const { return services_.input != nullptr; }
    bool hasAudio() const { return services_.audio != nullptr; }
    bool hasSettings() const { return services_.settings != nullptr; }
    bool hasApp() const { return services_.app != nullptr; }
    SceneSource* sceneSource() { return services_.scenes; }
    std::string link(const std::string& key) const {
        return services_.scenes ? services_.scenes->link(key) : "";
    }

    // --- objects ---
    // New object, active, at the origin; under `parent`, or a root of the active scene.
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // New object still outside the live hierarchy (used while building scenes).
    GameObject* createDetached(const std::string& name, GameObject* parent, Scene* scene);
    template <class T, class... Args>
    T* addComponent(GameObject* o, Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(o, std::move(c));
        return raw;
    }
    template <class B>
    B* addBehaviour(GameObject* o) {
        return static_cast<B*>(addBehaviour(o, TypeOf<B>()));
    }
    Behaviour* addBehaviour(GameObject* o, const TypeInfo& type);
    // A component or behaviour of a registered type.
    Component* addComponent(GameObject* o, const TypeInfo& type);
    void attach(GameObject* o, std::unique_ptr<Component> c);

    // Destroys at the end of the frame (children too).
    void destroy(GameObject* o);
    void destroy(Behaviour* b);
    // Makes a root object survive scene loads.
    void keepAcrossLoads(GameObject* o);

    // Object by name: surviving objects first, then the active scene; active objects are
    // preferred over inactive ones. Objects pending destruction are skipped.
    GameObject* find(const std::string& name) const;
    std::vector<GameObject*> findAllByName(const std::string& name, bool includeInactive) const;
    std::vector<GameObject*> findWithTag(const std::string& tag, bool includeInactive) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive) const {
        std::vector<T*> out;
        forEachObject([&](GameObject* o) {
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy())) o->getAll(out);
        });
        return out;
    }
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        auto all = findAll<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Visits every live object, roots in order, depth first.
    template <class F>
    void forEachObject(F&& fn) const {
        for (size_t i = 0; i < persistent_.size(); ++i)
            visitTree(persistent_[i], fn);
        for (size_t i = 0; i < scene_->roots.size(); ++i)
            visitTree(scene_->roots[i], fn);
    }
    GameObject* instantiate(const std::string& templateName, GameObject* parent = nullptr,
                            const TemplateArgs& args = {});

    // --- scenes ---
    // Loads are deferred to the end of the frame.
    void requestLoad(const std::string& name);
    void requestLoad(int buildIndex);
    // Loads at once (start-up, tests).
    void loadNow(const std::string& name);
    const Scene& activeScene() const { return *scene_; }
    const std::string& activeSceneName() const { return scene_->name; }
    bool loadPending() const { return !pendingLoad_.empty(); }
    // How many scene loads have happened (each round of a match is one).
    int64_t sceneLoads() const { return sceneLoads_; }
    // Called after each scene load (the engine uses it to find the camera and so on).
    std::function<void(World&)> onSceneLoaded;

    // --- running ---
    // One frame: due starts, the physics ticks the clock allows, delayed calls, frame ticks,
    // late frame ticks, then deferred destruction and scene loads.
    void runFrame(int64_t unscaledUnits);
    // The pieces of a frame, for tests that need finer control.
    void runPhysicsTick();
    void runStarts();
    void runDelayedCalls();
    void endOfFrame();
    // Called by the engine right after each physics step, before contacts are delivered.
    std::function<void()> afterPhysicsStep;
    std::function<void()> beforePhysicsStep;
    // Called at the very start of each physics tick (before input is read) and at its end.
    std::function<void()> onTickStart;
    std::function<void()> onTickEnd;
    // Whether an object's drawables are seen by a camera; the engine sets it. Without it no
    // visibility events are delivered.
    std::function<bool(const GameObject&)> isVisible;
    // Whether pictures are made of this world (true unless told otherwise). Without pictures,
    // the frame hooks of drawing-only types are skipped (TypeBuilder::drawingOnly); switched
    // on again, they run from the next frame.
    void setDrawsFrames(bool draws);
    bool drawsFrames() const { return drawsFrames_; }

    // --- scheduler (used by Behaviour::Invoke) ---
    void schedule(Behaviour* b, const char* method, float delay, float period);
    void cancel(Behaviour* b, const char* method);
    bool isScheduled(const Behaviour* b, const char* method) const;

    // --- lifecycle hooks used by GameObject ---
    void behaviourActivated(Behaviour* b);
    void behaviourDeactivated(Behaviour* b);
    void behaviourEnabledChanged(Behaviour* b);

    // Named per-world singletons (a behaviour that must exist once, like the game state).
    Object* singleton(const std::string& key) const {
        auto it = singletons_.find(key);
        return it == singletons_.end() ? nullptr : registry_.resolve(it->second);
    }
    void setSingleton(const std::string& key, Object* o) {
        singletons_[key] = o ? o->handle() : Handle{};
    }

    // The extension of type T (derived from WorldExtension), or null; a short linear search.
    template <class T>
    T* extension() const {
        for (const auto& e : extensions_)
            if (e.key == &ExtensionKey<T>) return static_cast<T*>(e.value.get());
        return nullptr;
    }
    // The extension of type T, made on first use.
    template <class T>
    T& addExtension() {
        if (T* e = extension<T>()) return *e;
        extensions_.push_back({&ExtensionKey<T>, std::make_unique<T>()});
        return static_cast<T&>(*extensions_.back().value);
    }

    // Every behaviour, and a number that changes whenever one is added or removed.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    uint64_t behavioursVersion() const { return behavioursVersion_; }

    Registry& registry() { return registry_; }
    const Registry& registry() const { return registry_; }
    const std::vector<GameObject*>& persistentRoots() const { return persistent_; }
    size_t liveObjectCount() const { return objects_.size(); }
    // Activates every root of a freshly built scene: load hooks, enable hooks, starts queued.
    void activateScene(Scene& scene);

  private:
    template <class F>
    static void visitTree(GameObject* g, F& fn) {
        fn(g);
        const std::vector<GameObject*>& kids = g->children();
        for (size_t i = 0; i < kids.size(); ++i)
            visitTree(kids[i], fn);
    }
    struct Call {
        Ref<Behaviour> target;
        const MethodInfo* method;
        int64_t due;
        int64_t period;
        uint64_t seq;
    };
    void destroyNow(GameObject* o);
    void deliverVisibility(const std::vector<Behaviour*>& behaviours);
    void unloadScene();
    void doLoad(const std::string& name);

    Services services_;
    Clock clock_;
    Random random_;
    Registry registry_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The behaviours that run a hook, in behaviours_'s order, made again when it changes.
    struct HookList {
        std::vector<Behaviour*> list;
        uint64_t version = ~uint64_t{0};
    };
    std::vector<Behaviour*>& hookSnapshot(HookList& hook, bool TypeInfo::*runs,
                                          std::vector<Behaviour*>& snapshot);
    std::vector<Behaviour*> behaviours_;  // creation order (sorted before each tick)
    uint64_t behavioursVersion_ = 0;      // changes whenever behaviours_ does
    HookList physicsHook_, frameHook_, lateHook_, visibilityHook_;
    bool drawsFrames_ = true;
    std::vector<Behaviour*> lateSnapshot_, visibilitySnapshot_;
    std::vector<Behaviour*> tickSnapshot_, frameSnapshot_;  // reused, so ticks do not allocate
    std::vector<Ref<Behaviour>> startQueue_, startBatch_;
    bool inStarts_ = false;
    std::vector<Call> calls_;
    std::vector<Call> dueCalls_;
    uint64_t callSeq_ = 0;
    uint64_t behaviourSeq_ = 0;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Behaviour*> behaviourDestroyQueue_;
    std::vector<GameObject*> persistent_;
    std::unique_ptr<Scene> scene_;
    std::string pendingLoad_;
    bool behavioursDirty_ = false;
    std::map<std::string, Handle> singletons_;
    int64_t sceneLoads_ = 0;
    template <class T>
    static inline const char ExtensionKey = 0;
    struct Extension {
        const void* key;
        std::unique_ptr<WorldExtension> value;
    };
    std::vector<Extension> extensions_;
};

}  // namespace sf
