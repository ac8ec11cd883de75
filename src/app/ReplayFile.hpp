// A recorded match: the seed and the match configuration, the stored settings the game
// started with, and the input as the game saw it: every frame's screen size and touches and
// every physics tick's two stick vectors and touches. Playing it back gives the same match.
//
// The file is JSON lines. The first line is the header
//   {"stickfray":"replay","format":2,"config":{...},"language":"en","settings":{...}}
// then only what changed or happened, frames first, each in time order:
//   {"f":F,"screen":[w,h]}          screen size from frame F on (always given for frame 0)
//   {"f":F,"touches":[touch...]}    frame F's touch list
//   {"t":T,"sticks":[s0,s1]}        stick vectors from tick T on ([x,y], or null when let go;
//                                   always given for tick 0)
//   {"t":T,"touches":[touch...]}    tick T's touch list
// where a touch is [finger, x, y, dx, dy, phase] in pixels (y down) and phase is one of
// "began", "moved", "stationary", "ended"; and last
//   {"end":{"frames":N,"ticks":M,"check":"<16 hex digits>"}}
// with a 64-bit FNV-1a checksum of the whole file: every byte before the end line, then the
// end line itself written with sixteen zeros in place of the checksum. Every number is
// checked against what a real match can hold before it is used.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/MatchConfig.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Bytes.hpp"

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
    static constexpr int kFormat = 2;
    // The longest recording played: as many ticks as a headless run may have (--ticks), and
    // the frames a run of that many ticks may take.
    static constexpr int64_t kMaxTicks = 100000000;
    static constexpr int64_t kMaxFrames = kMaxTicks * 6 / 5 + 600;
    // Files larger than this are not read (a long computer-vs-computer recording writes
    // some 40 bytes a tick).
    static constexpr size_t kMaxBytes = size_t(1) << 30;

    MatchConfig config;
    std::string language = "en";
    SettingsSnapshot settings;

    // The input, kept as the changes the file holds: memory follows what happened, not how
    // long the recording is.
    int64_t frameCount() const { return frameCount_; }
    int64_t tickCount() const { return tickCount_; }
    // What frame `f` (tick `t`) saw; the last screen size and sticks hold until they change.
    FrameInput frame(int64_t f) const;
    TickInput tick(int64_t t) const;
    // Appends the next frame (its touches come after it ran) and the next tick.
    void addFrame(sf::Vec2 screen);
    void setLastFrameTouches(const std::vector<sf::Touch>& touches);
    void addTick(const TickInput& in);
    // A recording kept in memory for watching the last round again lets go of the input
    // before frame `f` and tick `t`; what held there still holds, and numbers stay as they
    // were. Only a whole recording (first frame and tick 0) is written to a file.
    void forget(int64_t f, int64_t t);
    int64_t firstFrame() const { return firstFrame_; }
    int64_t firstTick() const { return firstTick_; }

    std::string text() const;
    // Writes through a unique temporary file beside `path` (synced, then renamed over it);
    // false with a message on failure.
    bool save(const std::string& path, std::string& error) const;
    // False with a message naming the file (and the line) for an unreadable, damaged, older
    // or newer file.
    static bool Load(const std::string& path, ReplayFile& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& name, ReplayFile& out,
                      std::string& error);

  private:
    struct Screen {
        int64_t frame;
        sf::Vec2 size;
    };
    struct Sticks {
        int64_t tick;
        std::optional<sf::Vec2> value[2];
    };
    struct Touches {
        int64_t at;  // frame or tick
        std::vector<sf::Touch> list;
    };
    std::vector<Screen> screens_;  // by frame, each where the size changes (frame 0 first)
    std::vector<Touches> frameTouches_;
    std::vector<Sticks> sticks_;  // by tick, each where the sticks change (tick 0 first)
    std::vector<Touches> tickTouches_;
    int64_t frameCount_ = 0, tickCount_ = 0;
    int64_t firstFrame_ = 0, firstTick_ = 0;
};

// 64-bit FNV-1a, the file's checksum; also how state hashes are printed.
inline uint64_t Fnv1a(const std::string& bytes, uint64_t h = sf::kFnv1aBasis) {
    return sf::Fnv1a(bytes.data(), bytes.size(), h);
}
std::string Hex16(uint64_t v);

}  // namespace app
