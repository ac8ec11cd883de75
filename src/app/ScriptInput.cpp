/*
 * Parses a script of JSON lines into two lists, one keyed by tick and one by frame, and plays them
 * into the game's input. Parsing checks every line strictly and then sorts both lists. Each list
 * has a cursor that moves only forward as events are fed, so callers must pass ticks and frames in
 * rising order. Parsing again starts both lists and cursors afresh.
 */
#include "app/ScriptInput.hpp"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Files.hpp"

namespace app {

using Json = nlohmann::json;

namespace {

// A script is a few lines a tick at most.
constexpr size_t kMaxBytes = 256u << 20;
constexpr int64_t kMaxTick = 100000000;                // as many as a headless run may have
// Six frames go with five ticks, plus 600 to spare: 120000600 in all.
constexpr int64_t kMaxFrame = kMaxTick * 6 / 5 + 600;  // its frames, paused ones included
constexpr double kMaxPixels = 1e6;

using sf::NumberIn;
using sf::WholeIn;

}  // namespace

bool ScriptInput::load(const std::string& path, std::string& error) {
    std::string text, why;
    if (sf::ReadOutsideFile(path, kMaxBytes, text, why) != sf::FileRead::Done) {
        error = "cannot read input file '" + path + "': it " + why;
        return false;
    }
    return parse(text, path, error);
}

bool ScriptInput::parse(const std::string& text, const std::string& name, std::string& error) {
    // Old events go even if the new text turns out bad. After a failure the lists can hold the
    // lines before the bad one, still unsorted.
    events_.clear();
    frameEvents_.clear();
    next_ = nextFrame_ = 0;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    // Captures the line counter by reference, so the message names the line being read; blank
    // lines and comments count too.
    auto bad = [&](const std::string& why) {
        error = name + ":" + std::to_string(n) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++n;
        // Skipping \r makes the empty lines of a file with Windows line ends count as blank.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        Json j;
        sf::JsonProblem problem;
        if (!sf::ParseOutsideJson(line, 8, false, j, problem))
            return bad("not a JSON object (" + problem.what + ")");
        if (!j.is_object()) return bad("not a JSON object");
        ScriptEvent e;
        e.byFrame = j.contains("frame");
        // Equal when both keys are present or both are missing, so this one test refuses either
        // case.
        if (j.contains("tick") == e.byFrame)
            return bad("needs \"tick\" or \"frame\" (one of them)");
        const int64_t most = e.byFrame ? kMaxFrame : kMaxTick;
        if (!WholeIn(j[e.byFrame ? "frame" : "tick"], 0, most, e.tick))
            return bad(std::string("needs \"") + (e.byFrame ? "frame" : "tick") +
                       "\": a whole number from 0 to " + std::to_string(most));
        // Counts the actions on the line, because an event has room for one only. Moving both
        // sticks in the same tick takes two lines.
        int kinds = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "tick" || k == "frame") continue;
            if (k == "left" || k == "right") {
                ++kinds;
                e.kind = ScriptEvent::Stick;
                e.side = k == "left" ? 0 : 1;
                const Json& v = it.value();
                // A null stick is a release, which is not the same as [0, 0]: that holds the stick
                // at the centre.
                if (v.is_null()) {
                    e.value.reset();
                } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
                    float x = 0, y = 0;
                    if (!NumberIn(v[0], -1, 1, x) || !NumberIn(v[1], -1, 1, y))
                        return bad("stick values are -1..1");
                    e.value = sf::Vec2{x, y};
                } else {
                    return bad("\"" + k + "\" takes [x, y] or null");
                }
            } else if (k == "touch") {
                ++kinds;
                e.kind = ScriptEvent::Touch;
                const Json& t = it.value();
                // The types are checked before any value is read, since taking a string from a
                // field of another type would throw instead of giving a line error.
                if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer() ||
                    !t.contains("phase") || !t["phase"].is_string() || !t.contains("x") ||
                    !t["x"].is_number() || !t.contains("y") || !t["y"].is_number())
                    return bad(
                        "\"touch\" takes "
                        "{\"id\":I,\"phase\":\"began|moved|ended\",\"x\":px,\"y\":py}");
                // Unknown names are refused, so a misspelt field is reported rather than silently
                // ignored.
                for (auto f = t.begin(); f != t.end(); ++f)
                    if (f.key() != "id" && f.key() != "phase" && f.key() != "x" && f.key() != "y")
                        return bad("unknown touch field '" + f.key() + "'");
                if (!WholeIn(t["id"], 0, INT32_MAX, e.touchId))
                    return bad("a touch id is a whole number from 0");
                std::string ph = t["phase"].get<std::string>();
                if (ph == "began")
                    e.phase = sf::TouchPhase::Began;
                else if (ph == "moved")
                    e.phase = sf::TouchPhase::Moved;
                else if (ph == "ended")
                    e.phase = sf::TouchPhase::Ended;
                else
                    return bad("touch phase is began, moved or ended, not '" + ph + "'");
                // Negative positions and ones beyond the screen are allowed within the limit, so a
                // scripted finger can slide off the edge.
                if (!NumberIn(t["x"], -kMaxPixels, kMaxPixels, e.pos.x) ||
                    !NumberIn(t["y"], -kMaxPixels, kMaxPixels, e.pos.y))
                    return bad("a touch is at most a million pixels off the screen");
            } else {
                return bad("unknown field '" + k + "'");
            }
        }
        if (kinds != 1)
            return bad("each line sets exactly one of \"left\", \"right\" or \"touch\"");
        (e.byFrame ? frameEvents_ : events_).push_back(e);
    }
    // Lines may come in any order of time, but those with the same key must keep their file order:
    // a "began" and an "ended" in one tick would otherwise be able to swap.
    for (auto* list : {&events_, &frameEvents_})
        std::stable_sort(
            list->begin(), list->end(),
            [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    return true;
}

void ScriptInput::apply(int64_t tick, sf::Input& input) {
    // Takes earlier events too, so if a tick is skipped its events arrive late rather than
    // blocking the ones behind them.
    while (next_ < events_.size() && events_[next_].tick <= tick)
        Feed(events_[next_++], input);
}

void ScriptInput::applyFrame(int64_t frame, sf::Input& input) {
    // Has its own cursor, so frame events keep flowing while no ticks run.
    while (nextFrame_ < frameEvents_.size() && frameEvents_[nextFrame_].tick <= frame)
        Feed(frameEvents_[nextFrame_++], input);
}

void ScriptInput::Feed(const ScriptEvent& e, sf::Input& input) {
    if (e.kind == ScriptEvent::Stick) {
        input.setScriptStick(e.side, e.value);
        return;
    }
    sf::Vec2 screen = input.screenSize();
    // Pixels become fractions of the screen as it is at this moment: x 640 on a width of 1280
    // gives 0.5. A size of zero gives 0 instead of a division by zero.
    sf::Vec2 norm{screen.x > 0 ? e.pos.x / screen.x : 0, screen.y > 0 ? e.pos.y / screen.y : 0};
    // Id 3 becomes key 1003. The same id gives the same key in every phase, which ties a finger's
    // moves and its end to its start.
    int64_t key = 1000 + e.touchId;  // apart from the devices' fingers
    if (e.phase == sf::TouchPhase::Began)
        input.fingerDown(key, norm);
    else if (e.phase == sf::TouchPhase::Moved)
        input.fingerMove(key, norm);
    else
        input.fingerUp(key, norm);
}

}  // namespace app
