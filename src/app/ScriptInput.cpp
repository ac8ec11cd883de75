#include "app/ScriptInput.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace app {

using Json = nlohmann::json;

bool ScriptInput::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read input file '" + path + "'";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

bool ScriptInput::parse(const std::string& text, const std::string& name, std::string& error) {
    events_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    auto bad = [&](const std::string& why) {
        error = name + ":" + std::to_string(n) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++n;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        Json j;
        try {
            j = Json::parse(line);
        } catch (const Json::parse_error&) {
            return bad("not a JSON object");
        }
        if (!j.is_object()) return bad("not a JSON object");
        if (!j.contains("tick") || !j["tick"].is_number_integer() || j["tick"].get<int64_t>() < 0)
            return bad("needs \"tick\": a whole number from 0");
        ScriptEvent e;
        e.tick = j["tick"].get<int64_t>();
        int kinds = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "tick") continue;
            if (k == "left" || k == "right") {
                ++kinds;
                e.kind = ScriptEvent::Stick;
                e.side = k == "left" ? 0 : 1;
                const Json& v = it.value();
                if (v.is_null()) {
                    e.value.reset();
                } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
                    float x = v[0].get<float>(), y = v[1].get<float>();
                    if (!(x >= -1 && x <= 1 && y >= -1 && y <= 1))
                        return bad("stick values are -1..1");
                    e.value = sf::Vec2{x, y};
                } else {
                    return bad("\"" + k + "\" takes [x, y] or null");
                }
            } else if (k == "touch") {
                ++kinds;
                e.kind = ScriptEvent::Touch;
                const Json& t = it.value();
                if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer() ||
                    !t.contains("phase") || !t["phase"].is_string() || !t.contains("x") ||
                    !t["x"].is_number() || !t.contains("y") || !t["y"].is_number())
                    return bad(
                        "\"touch\" takes "
                        "{\"id\":I,\"phase\":\"began|moved|ended\",\"x\":px,\"y\":py}");
                for (auto f = t.begin(); f != t.end(); ++f)
                    if (f.key() != "id" && f.key() != "phase" && f.key() != "x" && f.key() != "y")
                        return bad("unknown touch field '" + f.key() + "'");
                e.touchId = t["id"].get<int>();
                std::string ph = t["phase"].get<std::string>();
                if (ph == "began")
                    e.phase = sf::TouchPhase::Began;
                else if (ph == "moved")
                    e.phase = sf::TouchPhase::Moved;
                else if (ph == "ended")
                    e.phase = sf::TouchPhase::Ended;
                else
                    return bad("touch phase is began, moved or ended, not '" + ph + "'");
                e.pos = {t["x"].get<float>(), t["y"].get<float>()};
            } else {
                return bad("unknown field '" + k + "'");
            }
        }
        if (kinds != 1)
            return bad("each line sets exactly one of \"left\", \"right\" or \"touch\"");
        events_.push_back(e);
    }
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    return true;
}

void ScriptInput::apply(int64_t tick, sf::Input& input) {
    sf::Vec2 screen = input.screenSize();
    while (next_ < events_.size() && events_[next_].tick <= tick) {
        const ScriptEvent& e = events_[next_++];
        if (e.kind == ScriptEvent::Stick) {
            input.setScriptStick(e.side, e.value);
            continue;
        }
        sf::Vec2 norm{screen.x > 0 ? e.pos.x / screen.x : 0, screen.y > 0 ? e.pos.y / screen.y : 0};
        int64_t key = 1000 + e.touchId;
        if (e.phase == sf::TouchPhase::Began)
            input.fingerDown(key, norm);
        else if (e.phase == sf::TouchPhase::Moved)
            input.fingerMove(key, norm);
        else
            input.fingerUp(key, norm);
    }
}

}  // namespace app
