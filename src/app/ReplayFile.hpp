// A recorded match: the seed and the match configuration, the stored settings the game
// started with, and the input as the game saw it: every frame's screen size and touches and
// every physics tick's two stick vectors and touches. Playing it back gives the same match.
//
// The file is JSON lines. The first line is the header
//   {"stickfray":"replay","format":1,"config":{...},"language":"en","settings":{...}}
// then only what changed or happened, frames first, each in time order:
//   {"f":F,"screen":[w,h]}          screen size from frame F on (always given for frame 0)
//   {"f":F,"touches":[touch...]}    frame F's touch list
//   {"t":T,"sticks":[s0,s1]}        stick vectors from tick T on ([x,y], or null when let go;
//                                   always given for tick 0)
//   {"t":T,"touches":[touch...]}    tick T's touch list
// where a touch is [finger, x, y, dx, dy, phase] in pixels (y down) and phase is one of
// "began", "moved", "stationary", "ended"; and last
//   {"end":{"frames":N,"ticks":M,"check":"<16 hex digits>"}}
// with a 64-bit FNV-1a checksum of every byte before the end line.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/MatchConfig.hpp"
#include "engine/input/Input.hpp"

namespace sf {
class Settings;
}

namespace app {

// The stored settings the game reads, by kind.
struct SettingsSnapshot {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    // The game's keys as `store` holds them.
    static SettingsSnapshot Take(const sf::Settings& store);
    void applyTo(sf::Settings& store) const;
};

struct FrameInput {
    sf::Vec2 screen{1280, 720};
    std::vector<sf::Touch> touches;
};

struct TickInput {
    std::optional<sf::Vec2> sticks[2];
    std::vector<sf::Touch> touches;
};

class ReplayFile {
  public:
    static constexpr int kFormat = 1;

    MatchConfig config;
    std::string language = "en";
    SettingsSnapshot settings;
    std::vector<FrameInput> frames;  // by frame number
    std::vector<TickInput> ticks;    // by tick number

    std::string text() const;
    // Writes through a temporary file; false with a message on failure.
    bool save(const std::string& path, std::string& error) const;
    // False with a message naming the file (and the line) for an unreadable, damaged, older
    // or newer file.
    static bool Load(const std::string& path, ReplayFile& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& name, ReplayFile& out,
                      std::string& error);
};

// 64-bit FNV-1a, the file's checksum; also how state hashes are printed.
uint64_t Fnv1a(const std::string& bytes, uint64_t h = 1469598103934665603ull);
std::string Hex16(uint64_t v);

}  // namespace app
