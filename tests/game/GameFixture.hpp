// A headless game on the real data, for game tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/RegisterGame.hpp"
#include "engine/Engine.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"
#include "match/GameInterface.hpp"
#include "state/GameManager.hpp"

namespace game::test {

// A game state that counts the accessory awards it is asked for.
struct CountingState : GameManager {
    int awards = 0;
    void AddSkinRandom() override { ++awards; }
    static void Describe(sf::TypeBuilder<CountingState>&) {}
};

struct Game {
    std::unique_ptr<sf::Engine> engine;

    explicit Game(uint64_t seed = 1, const std::string& dataDir = "") {
        app::RegisterGameTypes();
        sf::SetLogQuiet(true);
        sf::EngineOptions o;
        o.assetDir = SF_ASSET_DIR;
        o.dataDir = dataDir;
        o.seed = seed;
        engine = std::make_unique<sf::Engine>(std::move(o));
    }
    sf::World& world() { return engine->world(); }
    sf::Input& input() { return engine->input(); }
    GameManager* state() { return GameManager::instance(world()); }
    sf::GameObject* find(const std::string& name) { return world().find(name); }
    template <class T>
    T* get(const std::string& name) {
        sf::GameObject* o = find(name);
        return o ? o->get<T>() : nullptr;
    }
    // The menu (which brings the game state), then optionally the match.
    void boot() { world().loadNow("Menu"); }
    // Instead of the menu: a counting game state with the first-launch choices (swords).
    CountingState* bootCounting() {
        sf::Types().add<CountingState>("CountingState");
        sf::GameObject* o = world().createObject("GameManager");
        world().addComponent<sf::SoundPlayer>(o);
        auto* gm = world().addBehaviour<CountingState>(o);
        gm->weaponB = gm->weaponR = 1;
        gm->VolumeMusic = gm->VolumeSoundEffect = true;
        gm->skinColor = {0.22f, 0.5f, 1, 1};
        gm->skinColor2 = {1, 0.28f, 0.24f, 1};
        return gm;
    }
    void duel() {
        if (!state()) boot();
        world().loadNow("duel");
    }
    // From the menu straight into a duel on arena `n`.
    void duelOn(int n) {
        boot();
        state()->map = n;
        world().loadNow("duel");
    }
    // What the null sound device was asked to play, and the links the app was asked to open.
    sf::NullAudioDevice& sounds() {
        return static_cast<sf::NullAudioDevice&>(engine->audio().device());
    }
    int played(const std::string& clip) {
        int n = 0;
        for (auto& p : sounds().played)
            n += p.clip == clip;
        return n;
    }
    sf::HeadlessApp& app() { return static_cast<sf::HeadlessApp&>(engine->app()); }
    sf::ClipRef clip(const std::string& name) { return sf::ClipRef{engine->assets().clipId(name)}; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame();
    }
    // Runs frames until `n` more physics ticks have passed.
    void ticks(int n) {
        int64_t target = world().clock().tickCount + n;
        while (world().clock().tickCount < target)
            engine->frame();
    }
};

// The arenas the duel scene has built.
inline std::vector<int> BuiltArenas() {
    Game g;
    g.duel();
    return GameInterface(g.world()).builtArenas();
}

// A scene built in code on top of a game world (the game state exists, nothing else).
struct Sandbox : Game {
    // Only the game state exists (as the menu's first launch leaves it), nothing of the menu.
    explicit Sandbox(uint64_t seed = 1) : Game(seed) {
        sf::GameObject* o = world().createObject("GameManager");
        world().addComponent<sf::SoundPlayer>(o);
        auto* gm = world().addBehaviour<GameManager>(o);
        gm->weaponB = gm->weaponR = 1;
        gm->AiLevel = 5;
        gm->source = o->get<sf::SoundPlayer>();
    }
    sf::GameObject* object(const std::string& name, sf::Vec2 pos = {},
                           sf::GameObject* parent = nullptr) {
        sf::GameObject* o = world().createObject(name, parent);
        o->setPosition({pos.x, pos.y, 0});
        return o;
    }
};

}  // namespace game::test
