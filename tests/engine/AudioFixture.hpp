// A headless world whose services hold an audio library over the null device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.hpp"
#include "engine/core/World.hpp"

namespace sf::test {

struct AudioTestWorld {
    NullAudioDevice* device;  // owned by `audio`
    Audio audio;              // outlives the world, as in the game
    std::unique_ptr<World> world;

    AudioTestWorld() : AudioTestWorld(std::make_unique<NullAudioDevice>()) {}
    World* operator->() { return world.get(); }
    World& operator*() { return *world; }

    // A silent clip of the given length.
    ClipRef clip(const std::string& name, float seconds) {
        auto n = static_cast<size_t>(seconds * static_cast<float>(kSampleRate));
        return {audio.addRaw(name, std::vector<int16_t>(n, 0))};
    }
    // 60 Hz frames, each followed by the audio update the engine runs.
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            world->runFrame(5);
            UpdateAudio(*world, world->clock().unscaledFrameDelta);
        }
    }

  private:
    explicit AudioTestWorld(std::unique_ptr<NullAudioDevice> d)
        : device(d.get()), audio(std::move(d)) {
        Services s;
        s.audio = &audio;
        world = std::make_unique<World>(s, 1);
    }
};

}  // namespace sf::test
