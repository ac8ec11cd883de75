#include "app/ReplayFile.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/platform/Settings.hpp"
#include "state/GameManager.hpp"

namespace app {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

uint64_t Fnv1a(const std::string& bytes, uint64_t h) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex16(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

namespace {

const char* const kGameKeys[] = {game::keys::kSkin, game::keys::kHighScore, game::keys::kParam,
                                 game::keys::kEu,   game::keys::kPersoAd,   game::keys::kHasRated};

const char* PhaseName(sf::TouchPhase p) {
    switch (p) {
        case sf::TouchPhase::Began:
            return "began";
        case sf::TouchPhase::Moved:
            return "moved";
        case sf::TouchPhase::Stationary:
            return "stationary";
        case sf::TouchPhase::Ended:
            return "ended";
    }
    return "began";
}

ojson TouchesJson(const std::vector<sf::Touch>& list) {
    ojson a = ojson::array();
    for (const sf::Touch& t : list)
        a.push_back(
            {t.fingerId, t.position.x, t.position.y, t.delta.x, t.delta.y, PhaseName(t.phase)});
    return a;
}

ojson StickJson(const std::optional<sf::Vec2>& s) {
    return s ? ojson::array({s->x, s->y}) : ojson(nullptr);
}

bool Finite(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

bool ReadTouches(const json& a, std::vector<sf::Touch>& out, std::string& why) {
    if (!a.is_array() || a.empty()) {
        why = "\"touches\" is not a list of touches";
        return false;
    }
    for (const json& t : a) {
        if (!t.is_array() || t.size() != 6 || !t[0].is_number_integer() || !Finite(t[1]) ||
            !Finite(t[2]) || !Finite(t[3]) || !Finite(t[4]) || !t[5].is_string()) {
            why = "a touch is not [finger, x, y, dx, dy, phase]";
            return false;
        }
        sf::Touch touch;
        touch.fingerId = t[0].get<int>();
        if (touch.fingerId < 0 || touch.fingerId >= sf::Input::kMaxFingers) {
            why = "a touch has no such finger";
            return false;
        }
        touch.position = {t[1].get<float>(), t[2].get<float>()};
        touch.delta = {t[3].get<float>(), t[4].get<float>()};
        std::string ph = t[5].get<std::string>();
        bool known = false;
        for (sf::TouchPhase p : {sf::TouchPhase::Began, sf::TouchPhase::Moved,
                                 sf::TouchPhase::Stationary, sf::TouchPhase::Ended})
            if (ph == PhaseName(p)) {
                touch.phase = p;
                known = true;
            }
        if (!known) {
            why = "unknown touch phase '" + ph + "'";
            return false;
        }
        out.push_back(touch);
    }
    return true;
}

bool ReadStick(const json& s, std::optional<sf::Vec2>& out) {
    if (s.is_null()) {
        out.reset();
        return true;
    }
    if (!s.is_array() || s.size() != 2 || !Finite(s[0]) || !Finite(s[1])) return false;
    sf::Vec2 v{s[0].get<float>(), s[1].get<float>()};
    if (v.magnitude() > 1.0001f) return false;
    out = v;
    return true;
}

bool ReadSettings(const json& j, SettingsSnapshot& out) {
    if (!j.is_object()) return false;
    for (const char* kind : {"ints", "floats", "strings"})
        if (!j.contains(kind) || !j[kind].is_object()) return false;
    for (auto it = j["ints"].begin(); it != j["ints"].end(); ++it) {
        if (!it.value().is_number_integer()) return false;
        out.ints[it.key()] = it.value().get<int>();
    }
    for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
        if (!Finite(it.value())) return false;
        out.floats[it.key()] = it.value().get<float>();
    }
    for (auto it = j["strings"].begin(); it != j["strings"].end(); ++it) {
        if (!it.value().is_string()) return false;
        out.strings[it.key()] = it.value().get<std::string>();
    }
    return true;
}

}  // namespace

SettingsSnapshot SettingsSnapshot::Take(const sf::Settings& store) {
    SettingsSnapshot s;
    for (const char* k : kGameKeys) {
        if (!store.has(k)) continue;
        int lo = store.getInt(k, std::numeric_limits<int>::min());
        int hi = store.getInt(k, std::numeric_limits<int>::max());
        float f = store.getFloat(k, std::numeric_limits<float>::quiet_NaN());
        if (lo == hi)
            s.ints[k] = lo;
        else if (!std::isnan(f))
            s.floats[k] = f;
        else
            s.strings[k] = store.getString(k, "");
    }
    return s;
}

void SettingsSnapshot::applyTo(sf::Settings& store) const {
    for (const auto& [k, v] : ints)
        store.setInt(k, v);
    for (const auto& [k, v] : floats)
        store.setFloat(k, v);
    for (const auto& [k, v] : strings)
        store.setString(k, v);
}

std::string ReplayFile::text() const {
    std::string out;
    auto line = [&](const ojson& j) { out += j.dump() + "\n"; };
    ojson h;
    h["stickfray"] = "replay";
    h["format"] = kFormat;
    h["config"] = config.toJson();
    h["language"] = language;
    h["settings"] = {
        {"ints", settings.ints}, {"floats", settings.floats}, {"strings", settings.strings}};
    line(h);
    for (size_t f = 0; f < frames.size(); ++f) {
        const FrameInput& in = frames[f];
        if (f == 0 || in.screen != frames[f - 1].screen)
            line({{"f", f}, {"screen", {in.screen.x, in.screen.y}}});
        if (!in.touches.empty()) line({{"f", f}, {"touches", TouchesJson(in.touches)}});
    }
    for (size_t t = 0; t < ticks.size(); ++t) {
        const TickInput& in = ticks[t];
        if (t == 0 || in.sticks[0] != ticks[t - 1].sticks[0] ||
            in.sticks[1] != ticks[t - 1].sticks[1])
            line({{"t", t}, {"sticks", {StickJson(in.sticks[0]), StickJson(in.sticks[1])}}});
        if (!in.touches.empty()) line({{"t", t}, {"touches", TouchesJson(in.touches)}});
    }
    ojson end;
    end["frames"] = frames.size();
    end["ticks"] = ticks.size();
    end["check"] = Hex16(Fnv1a(out));
    line({{"end", end}});
    return out;
}

bool ReplayFile::save(const std::string& path, std::string& error) const {
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write replay file '" + path + "'";
            return false;
        }
        f << text();
        f.flush();
        if (!f) {
            error = "cannot write replay file '" + path + "'";
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write replay file '" + path + "'";
        return false;
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read replay file '" + path + "'";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str(), path, out, error);
}

bool ReplayFile::Parse(const std::string& text, const std::string& name, ReplayFile& out,
                       std::string& error) {
    out = ReplayFile();
    size_t lineNo = 0;
    auto damaged = [&](const std::string& why) {
        error = "replay '" + name + "' is damaged: line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    size_t pos = 0;
    uint64_t check = 1469598103934665603ull;
    bool ended = false;
    int64_t lastFrame = -1, lastTick = -1;
    std::vector<std::pair<int64_t, sf::Vec2>> screens;
    std::map<int64_t, std::vector<sf::Touch>> frameTouches, tickTouches;
    std::vector<std::pair<int64_t, std::array<std::optional<sf::Vec2>, 2>>> sticks;
    int64_t frameCount = 0, tickCount = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            ++lineNo;
            return damaged("the file is cut short");
        }
        std::string line = text.substr(pos, nl - pos);
        std::string withNl = text.substr(pos, nl - pos + 1);
        pos = nl + 1;
        ++lineNo;
        if (ended) return damaged("text after the end line");
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            if (lineNo == 1) {
                error = "'" + name + "' is not a Stickfray replay";
                return false;
            }
            return damaged("not a JSON object");
        }
        if (lineNo == 1) {
            if (!j.contains("stickfray") || j["stickfray"] != "replay") {
                error = "'" + name + "' is not a Stickfray replay";
                return false;
            }
            if (!j.contains("format") || !j["format"].is_number_integer())
                return damaged("no format number");
            int64_t format = j["format"].get<int64_t>();
            if (format != kFormat) {
                error = "replay '" + name + "' was recorded by " +
                        (format < kFormat ? "an older" : "a newer") +
                        " version of Stickfray (replay format " + std::to_string(format) +
                        "); this version plays format " + std::to_string(kFormat) + " only";
                return false;
            }
            if (!j.contains("config")) return damaged("no match configuration");
            std::string why;
            if (!MatchConfig::FromJson(j["config"], out.config, why)) return damaged(why);
            if (!j.contains("language") || !j["language"].is_string())
                return damaged("no language");
            out.language = j["language"].get<std::string>();
            if (!j.contains("settings") || !ReadSettings(j["settings"], out.settings))
                return damaged("the stored settings are not readable");
            check = Fnv1a(withNl, check);
            continue;
        }
        if (j.contains("end")) {
            const json& e = j["end"];
            if (j.size() != 1 || !e.is_object() || !e.contains("frames") ||
                !e["frames"].is_number_unsigned() || !e.contains("ticks") ||
                !e["ticks"].is_number_unsigned() || !e.contains("check") || !e["check"].is_string())
                return damaged("the end line is not readable");
            if (e["check"].get<std::string>() != Hex16(check))
                return damaged("the checksum does not match the contents");
            frameCount = e["frames"].get<int64_t>();
            tickCount = e["ticks"].get<int64_t>();
            if (frameCount > 100000000 || tickCount > 100000000)
                return damaged("the recording is impossibly long");
            if (lastFrame >= frameCount || lastTick >= tickCount)
                return damaged("input after the recording's end");
            ended = true;
            continue;
        }
        check = Fnv1a(withNl, check);
        std::string why;
        if (j.contains("f") && j.size() == 2) {
            if (!j["f"].is_number_unsigned())
                return damaged("a frame number is not a whole number");
            int64_t f = j["f"].get<int64_t>();
            if (f < lastFrame || lastTick >= 0) return damaged("frames out of order");
            lastFrame = f;
            if (j.contains("screen")) {
                const json& s = j["screen"];
                if (!s.is_array() || s.size() != 2 || !Finite(s[0]) || !Finite(s[1]) ||
                    s[0].get<float>() < 1 || s[1].get<float>() < 1)
                    return damaged("a screen size is not [width, height]");
                screens.push_back({f, {s[0].get<float>(), s[1].get<float>()}});
            } else if (j.contains("touches")) {
                if (frameTouches.count(f)) return damaged("two touch lists for one frame");
                if (!ReadTouches(j["touches"], frameTouches[f], why)) return damaged(why);
            } else {
                return damaged("unknown frame line");
            }
        } else if (j.contains("t") && j.size() == 2) {
            if (!j["t"].is_number_unsigned()) return damaged("a tick number is not a whole number");
            int64_t t = j["t"].get<int64_t>();
            if (t < lastTick) return damaged("ticks out of order");
            lastTick = t;
            if (j.contains("sticks")) {
                const json& s = j["sticks"];
                std::array<std::optional<sf::Vec2>, 2> v;
                if (!s.is_array() || s.size() != 2 || !ReadStick(s[0], v[0]) ||
                    !ReadStick(s[1], v[1]))
                    return damaged("sticks are not two [x, y] (at most 1 long) or null");
                sticks.push_back({t, v});
            } else if (j.contains("touches")) {
                if (tickTouches.count(t)) return damaged("two touch lists for one tick");
                if (!ReadTouches(j["touches"], tickTouches[t], why)) return damaged(why);
            } else {
                return damaged("unknown tick line");
            }
        } else {
            return damaged("unknown line");
        }
    }
    if (lineNo == 0) {
        error = "'" + name + "' is empty, not a Stickfray replay";
        return false;
    }
    if (!ended) {
        ++lineNo;
        return damaged("the end line is missing (the file is cut short)");
    }
    if (screens.empty() && frameCount > 0) {
        lineNo = 1;
        return damaged("no screen size for the first frame");
    }
    out.frames.resize(static_cast<size_t>(frameCount));
    size_t si = 0;
    sf::Vec2 screen = screens.empty() ? sf::Vec2{1280, 720} : screens.front().second;
    for (int64_t f = 0; f < frameCount; ++f) {
        while (si < screens.size() && screens[si].first <= f)
            screen = screens[si++].second;
        out.frames[static_cast<size_t>(f)].screen = screen;
        auto it = frameTouches.find(f);
        if (it != frameTouches.end()) out.frames[static_cast<size_t>(f)].touches = it->second;
    }
    out.ticks.resize(static_cast<size_t>(tickCount));
    size_t ki = 0;
    std::array<std::optional<sf::Vec2>, 2> held;
    for (int64_t t = 0; t < tickCount; ++t) {
        while (ki < sticks.size() && sticks[ki].first <= t)
            held = sticks[ki++].second;
        TickInput& in = out.ticks[static_cast<size_t>(t)];
        in.sticks[0] = held[0];
        in.sticks[1] = held[1];
        auto it = tickTouches.find(t);
        if (it != tickTouches.end()) in.touches = it->second;
    }
    return true;
}

}  // namespace app
