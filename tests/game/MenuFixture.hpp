// The menu on the real data, driven by taps at the buttons' screen positions.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameFixture.hpp"
#include "TempFolder.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/App.hpp"
#include "engine/render/Components.hpp"
#include "menus/MenuManager.hpp"

namespace game::test {

// A folder of its own for one test's settings file.
struct TempDir : sf::test::TempFolder {
    explicit TempDir(const std::string& tag) : TempFolder(tag) {}
    std::string settings() const { return (path / "settings.json").string(); }
};

// A component of an object that the test needs; a failure (and a stand-in) when it is missing.
template <class T>
T& Part(const sf::GameObject* o) {
    if (T* c = o ? o->get<T>() : nullptr) return *c;
    ADD_FAILURE() << "missing " << (o ? o->path() : std::string("object"));
    static T standIn;
    return standIn;
}

struct MenuGame : Game {
    explicit MenuGame(uint64_t seed = 1, const std::string& dataDir = "") : Game(seed, dataDir) {
        boot();
        frames(12);  // the menu takes the game state's choices after 0.1 s
    }
    MenuManager& menu() { return Only<MenuManager>(); }
    // The one behaviour of a type in the scene (a failure and a stand-in when there is none).
    template <class T>
    T& Only() {
        if (T* b = world().findFirst<T>()) return *b;
        ADD_FAILURE() << "no behaviour of the wanted type";
        static T standIn;
        return standIn;
    }
    sf::NullAudioDevice& audio() {
        return static_cast<sf::NullAudioDevice&>(engine->audio().device());
    }
    sf::HeadlessApp& app() { return static_cast<sf::HeadlessApp&>(engine->app()); }

    // The screen point at the middle of an active object's collider, through the camera that
    // draws it (the "Main Camera" in the menu, the HUD camera for the match interface).
    sf::Vec2 centreOf(const std::string& name) {
        sf::GameObject* o = nullptr;
        for (sf::GameObject* c : world().findAllByName(name, false))
            if (c->get<sf::Collider>()) o = c;
        if (!o) {
            ADD_FAILURE() << "no active button named " << name;
            return {};
        }
        sf::Vec2 lo, hi;
        o->get<sf::Collider>()->bounds(lo, hi);
        sf::Camera* cam = nullptr;
        for (sf::Camera* c : world().findAll<sf::Camera>(false))
            if ((c->cullingMask >> o->layer() & 1u) && (!cam || c->depth > cam->depth)) cam = c;
        return cam->worldToScreen((lo + hi) * 0.5f, input().screenSize());
    }
    // A tap of one frame down and one up at a screen point.
    void tapAt(sf::Vec2 px) {
        sf::Vec2 s = input().screenSize();
        input().fingerDown(7, {px.x / s.x, px.y / s.y});
        frames(1);
        input().fingerUp(7, {px.x / s.x, px.y / s.y});
        frames(1);
    }
    void tap(const std::string& name) { tapAt(centreOf(name)); }
    // Mode buttons lock the menu for half a second.
    void tapMode(const std::string& name) {
        tap(name);
        frames(35);
    }
    bool shown(const std::string& name) {
        sf::GameObject* o = world().find(name);
        return o && o->activeInHierarchy();
    }
    std::string lastSound() {
        return audio().played.empty() ? "" : std::string(audio().played.back().clip);
    }
};

}  // namespace game::test
