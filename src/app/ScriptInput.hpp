// Scripted input for headless runs: stick vectors and touches keyed to physics ticks, or to
// frames (frames go on while a paused match stops the ticks, so taps keyed by frame can reach
// the pause screen).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"

namespace app {

struct ScriptEvent {
    int64_t tick = 0;      // the tick, or the frame when byFrame
    bool byFrame = false;  // keyed by "frame" rather than "tick"
    enum Kind { Stick, Touch } kind = Stick;
    int side = 0;                   // Stick: 0 left, 1 right
    std::optional<sf::Vec2> value;  // Stick: nothing releases
    int64_t touchId = 0;            // Touch: 0 and up
    sf::TouchPhase phase = sf::TouchPhase::Began;
    sf::Vec2 pos;  // Touch: pixels, y down
};

class ScriptInput {
  public:
    // Reads JSON lines; on a bad line fills `error` (with the line number) and returns false.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, const std::string& name, std::string& error);
    // Feeds every event of `tick` into `input` (call at the start of that tick).
    void apply(int64_t tick, sf::Input& input);
    // Feeds every event keyed to `frame` (frames count from 0) into `input`; call before the
    // frame runs.
    void applyFrame(int64_t frame, sf::Input& input);
    const std::vector<ScriptEvent>& events() const { return events_; }
    const std::vector<ScriptEvent>& frameEvents() const { return frameEvents_; }

  private:
    static void Feed(const ScriptEvent& e, sf::Input& input);
    std::vector<ScriptEvent> events_, frameEvents_;
    size_t next_ = 0, nextFrame_ = 0;
};

}  // namespace app
