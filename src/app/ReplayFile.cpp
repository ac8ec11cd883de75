/*
 * Turns a match's input into a checksummed text file and back. While recording, addFrame(),
 * setLastFrameTouches() and addTick() append to four lists sorted by frame or tick, holding screen
 * sizes and sticks only where they change and touches only where there are some; frame() and
 * tick() find their answers in those lists by binary search. text() merges the lists into lines,
 * and Parse() rebuilds them, refusing what is out of order, since the searches rely on the
 * sorting. Both build the last line with EndLine(), so the checksum covers the same bytes.
 */
#include "app/ReplayFile.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/platform/Files.hpp"
#include "engine/platform/Settings.hpp"
#include "state/GameManager.hpp"

namespace app {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Pads with zeros to a fixed sixteen digits, so 255 gives 00000000000000ff; the buffer's
// seventeenth byte is for the terminator.
std::string Hex16(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

namespace {

const char* const kGameKeys[] = {game::keys::kSkin, game::keys::kHighScore, game::keys::kParam,
                                 game::keys::kEu,   game::keys::kPersoAd,   game::keys::kHasRated};

// ReadTouches() compares against these same names, so writing and reading cannot drift apart;
// renaming one makes files recorded with the old name unreadable.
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

using sf::NumberIn;
using sf::WholeIn;

// The float range written as a double; ReadSettings() uses it to turn away numbers such as 1e39,
// which JSON can hold but a float cannot.
constexpr double kMaxFloat = static_cast<double>(std::numeric_limits<float>::max());
// Touch places and moves in pixels: far beyond any screen, still finite after any sum.
constexpr double kMaxPixels = 1e6;

// Appends to `out` as it goes, so a failure leaves the touches read before it in place; Parse()
// then gives up on the whole file.
bool ReadTouches(const json& a, std::vector<sf::Touch>& out, std::string& why) {
    // An empty list is refused because the recorder stores no entry for a frame or tick without
    // touches.
    if (!a.is_array() || a.empty() || a.size() > 64) {
        why = "\"touches\" is not a list of touches";
        return false;
    }
    for (const json& t : a) {
        sf::Touch touch;
        int64_t finger = 0;
        if (!t.is_array() || t.size() != 6 || !t[0].is_number_integer() ||
            !NumberIn(t[1], -kMaxPixels, kMaxPixels, touch.position.x) ||
            !NumberIn(t[2], -kMaxPixels, kMaxPixels, touch.position.y) ||
            !NumberIn(t[3], -kMaxPixels, kMaxPixels, touch.delta.x) ||
            !NumberIn(t[4], -kMaxPixels, kMaxPixels, touch.delta.y) || !t[5].is_string()) {
            why = "a touch is not [finger, x, y, dx, dy, phase]";
            return false;
        }
        if (!WholeIn(t[0], 0, sf::Input::kMaxFingers - 1, finger)) {
            why = "a touch has no such finger";
            return false;
        }
        touch.fingerId = static_cast<int>(finger);
        const std::string& ph = t[5].get_ref<const std::string&>();
        bool known = false;
        for (sf::TouchPhase p : {sf::TouchPhase::Began, sf::TouchPhase::Moved,
                                 sf::TouchPhase::Stationary, sf::TouchPhase::Ended})
            if (ph == PhaseName(p)) {
                touch.phase = p;
                known = true;
            }
        if (!known) {
            why = "unknown touch phase '" + ph.substr(0, 20) + "'";
            return false;
        }
        out.push_back(touch);
    }
    return true;
}

// Null is a valid reading, a stick let go, and clears `out`; a false return means a malformed
// stick and leaves `out` as it was.
bool ReadStick(const json& s, std::optional<sf::Vec2>& out) {
    if (s.is_null()) {
        out.reset();
        return true;
    }
    sf::Vec2 v;
    if (!s.is_array() || s.size() != 2 || !NumberIn(s[0], -1.0001, 1.0001, v.x) ||
        !NumberIn(s[1], -1.0001, 1.0001, v.y))
        return false;
    // Both parts can be in range while the vector is too long: [1,1] passes the checks above but
    // has a length of about 1.414. The extra 0.0001 leaves room for float rounding in a stick
    // pushed fully over.
    if (v.magnitude() > 1.0001f) return false;
    out = v;
    return true;
}

// All three kinds must be present, even when empty, as text() writes all three. Values are copied
// as they are checked, so after a false return `out` may be partly filled.
bool ReadSettings(const json& j, SettingsSnapshot& out) {
    if (!j.is_object()) return false;
    for (const char* kind : {"ints", "floats", "strings"})
        if (!j.contains(kind) || !j[kind].is_object()) return false;
    for (auto it = j["ints"].begin(); it != j["ints"].end(); ++it) {
        int64_t v = 0;
        // Checked as 64 bits against the 32-bit limits first, so the cast below cannot lose
        // anything.
        if (!WholeIn(it.value(), INT32_MIN, INT32_MAX, v)) return false;
        out.ints[it.key()] = static_cast<int>(v);
    }
    for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
        float v = 0;
        if (!NumberIn(it.value(), -kMaxFloat, kMaxFloat, v)) return false;
        out.floats[it.key()] = v;
    }
    for (auto it = j["strings"].begin(); it != j["strings"].end(); ++it) {
        if (!it.value().is_string()) return false;
        out.strings[it.key()] = it.value().get<std::string>();
    }
    return true;
}

// Key order matters here: ordered_json writes the keys as they were added, and Parse() compares
// the file's last line with this text byte by byte.
std::string EndLine(int64_t frames, int64_t ticks, const std::string& check) {
    ojson end;
    end["frames"] = frames;
    end["ticks"] = ticks;
    end["check"] = check;
    return ojson{{"end", end}}.dump();
}

// As wide as Hex16()'s result, this fills the checksum's place while the checksum itself is worked
// out.
const std::string kZeroCheck(16, '0');

}  // namespace

// Finds each value's kind by probing with defaults. Two reads with different defaults agree only
// if the default went unused, so lo == hi marks an int; a float read that is not NaN marks a
// float; anything else is kept as a string. Keys the store lacks are left out.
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

// Sets only what the snapshot holds; a key missing from it keeps whatever value the store already
// has.
void SettingsSnapshot::applyTo(sf::Settings& store) const {
    for (const auto& [k, v] : ints)
        store.setInt(k, v);
    for (const auto& [k, v] : floats)
        store.setFloat(k, v);
    for (const auto& [k, v] : strings)
        store.setString(k, v);
}

FrameInput ReplayFile::frame(int64_t f) const {
    FrameInput in;
    // upper_bound finds the first change after `f`, so the one before it is in force. With sizes
    // stored at frames 0 and 50, frame 49 gets the first and frame 50 the second. With no earlier
    // change the default in FrameInput stays.
    auto s = std::upper_bound(screens_.begin(), screens_.end(), f,
                              [](int64_t v, const Screen& c) { return v < c.frame; });
    if (s != screens_.begin()) in.screen = std::prev(s)->size;
    // Touches do not carry over: only a list stored for exactly this frame counts, otherwise the
    // result is empty.
    auto t = std::lower_bound(frameTouches_.begin(), frameTouches_.end(), f,
                              [](const Touches& c, int64_t v) { return c.at < v; });
    if (t != frameTouches_.end() && t->at == f) in.touches = t->list;
    return in;
}

// Works as frame() does, with sticks holding and touches not; before any stored stick change both
// sticks are empty, which means let go.
TickInput ReplayFile::tick(int64_t t) const {
    TickInput in;
    auto s = std::upper_bound(sticks_.begin(), sticks_.end(), t,
                              [](int64_t v, const Sticks& c) { return v < c.tick; });
    if (s != sticks_.begin()) {
        in.sticks[0] = std::prev(s)->value[0];
        in.sticks[1] = std::prev(s)->value[1];
    }
    auto k = std::lower_bound(tickTouches_.begin(), tickTouches_.end(), t,
                              [](const Touches& c, int64_t v) { return c.at < v; });
    if (k != tickTouches_.end() && k->at == t) in.touches = k->list;
    return in;
}

void ReplayFile::addFrame(sf::Vec2 screen) {
    // The first frame is stored whatever its size, and takes number 0, since frameCount_ is both
    // the count so far and the next frame's number.
    if (screens_.empty() || screens_.back().size != screen)
        screens_.push_back({frameCount_, screen});
    ++frameCount_;
}

void ReplayFile::setLastFrameTouches(const std::vector<sf::Touch>& touches) {
    if (frameCount_ == 0) return;
    int64_t f = frameCount_ - 1;
    // A second call for the same frame replaces its list, and an empty one then leaves no entry at
    // all, so a frame has at most one entry.
    if (!frameTouches_.empty() && frameTouches_.back().at == f) frameTouches_.pop_back();
    if (!touches.empty()) frameTouches_.push_back({f, touches});
}

void ReplayFile::addTick(const TickInput& in) {
    // The first tick is stored even with both sticks let go, so playback has a stick state from
    // tick 0 on.
    if (sticks_.empty() || sticks_.back().value[0] != in.sticks[0] ||
        sticks_.back().value[1] != in.sticks[1])
        sticks_.push_back({tickCount_, {in.sticks[0], in.sticks[1]}});
    if (!in.touches.empty()) tickTouches_.push_back({tickCount_, in.touches});
    ++tickCount_;
}

void ReplayFile::forget(int64_t f, int64_t t) {
    f = std::clamp<int64_t>(f, firstFrame_, frameCount_);
    t = std::clamp<int64_t>(t, firstTick_, tickCount_);
    // The last change at or before the cut still holds there.
    auto held = [](auto& changes, int64_t at, auto when) {
        // With changes at 0, 50 and 120 and a cut at 100, keep stops at 1: the entry at 0 goes and
        // the one at 50 stays, still numbered 50. Writing keep + 1 < size() also copes with an
        // empty list, where size() - 1 would wrap around.
        size_t keep = 0;
        while (keep + 1 < changes.size() && when(changes[keep + 1]) <= at)
            ++keep;
        changes.erase(changes.begin(), changes.begin() + static_cast<long>(keep));
    };
    auto before = [](std::vector<Touches>& list, int64_t at) {
        auto it = std::lower_bound(list.begin(), list.end(), at,
                                   [](const Touches& c, int64_t v) { return c.at < v; });
        list.erase(list.begin(), it);
    };
    held(screens_, f, [](const Screen& c) { return c.frame; });
    held(sticks_, t, [](const Sticks& c) { return c.tick; });
    before(frameTouches_, f);
    before(tickTouches_, t);
    firstFrame_ = f;
    firstTick_ = t;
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
    // Frames, then ticks; at each one its size or sticks line before its touches line.
    size_t s = 0, t = 0;
    while (s < screens_.size() || t < frameTouches_.size()) {
        if (s < screens_.size() &&
            (t == frameTouches_.size() || screens_[s].frame <= frameTouches_[t].at)) {
            line({{"f", screens_[s].frame}, {"screen", {screens_[s].size.x, screens_[s].size.y}}});
            ++s;
        } else {
            line({{"f", frameTouches_[t].at}, {"touches", TouchesJson(frameTouches_[t].list)}});
            ++t;
        }
    }
    // The same merge for the ticks. Parse() refuses a frame line after the first tick line, so the
    // two loops cannot swap places.
    s = t = 0;
    while (s < sticks_.size() || t < tickTouches_.size()) {
        if (s < sticks_.size() &&
            (t == tickTouches_.size() || sticks_[s].tick <= tickTouches_[t].at)) {
            line({{"t", sticks_[s].tick},
                  {"sticks", {StickJson(sticks_[s].value[0]), StickJson(sticks_[s].value[1])}}});
            ++s;
        } else {
            line({{"t", tickTouches_[t].at}, {"touches", TouchesJson(tickTouches_[t].list)}});
            ++t;
        }
    }
    std::string zeroed = EndLine(frameCount_, tickCount_, kZeroCheck);
    // The hash of `out` is carried on as the starting state for the zeroed end line, giving the
    // hash of both joined together without building that text.
    uint64_t check = Fnv1a(zeroed + "\n", Fnv1a(out));
    out += EndLine(frameCount_, tickCount_, Hex16(check)) + "\n";
    return out;
}

bool ReplayFile::save(const std::string& path, std::string& error) const {
    std::string why;
    if (!sf::WriteFileAtomically(path, text(), why)) {
        error = "cannot write replay file '" + path + "': " + why;
        return false;
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& error) {
    std::string text, why;
    if (sf::ReadOutsideFile(path, kMaxBytes, text, why) != sf::FileRead::Done) {
        error = "cannot read replay file '" + path + "': it " + why;
        return false;
    }
    return Parse(text, path, out, error);
}

bool ReplayFile::Parse(const std::string& text, const std::string& name, ReplayFile& out,
                       std::string& error) {
    // Clears the caller's recording even if parsing then fails; after a false return `out` may
    // hold a part of the file and must not be played.
    out = ReplayFile();
    size_t lineNo = 0;
    auto damaged = [&](const std::string& why) {
        error = "replay '" + name + "' is damaged: line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    auto notReplay = [&] {
        error = "'" + name + "' is not a Stickfray replay";
        return false;
    };
    size_t pos = 0;
    uint64_t check = sf::kFnv1aBasis;
    bool ended = false;
    int64_t lastFrame = -1, lastTick = -1;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        // text() ends each line with a newline, so a last line without one means the file stops
        // midway.
        if (nl == std::string::npos) {
            ++lineNo;
            return damaged("the file is cut short");
        }
        std::string line = text.substr(pos, nl - pos);
        std::string withNl = text.substr(pos, nl - pos + 1);
        pos = nl + 1;
        ++lineNo;
        if (ended) return damaged("text after the end line");
        json j;
        sf::JsonProblem problem;
        if (!sf::ParseOutsideJson(line, 16, false, j, problem) || !j.is_object()) {
            // A bad first line means some other kind of file; a bad later line means damage to a
            // replay.
            if (lineNo == 1) return notReplay();
            return damaged("not a JSON object");
        }
        if (lineNo == 1) {
            if (!j.contains("stickfray") || j["stickfray"] != "replay") return notReplay();
            if (!j.contains("format") || !j["format"].is_number_integer())
                return damaged("no format number");
            const json& f = j["format"];
            // The JSON parser stores non-negative whole numbers as unsigned. Reading
            // 18446744073709551615 as int64_t would give -1 and call a newer file older, so each
            // kind is compared in its own type.
            bool older = f.is_number_unsigned() ? f.get<uint64_t>() < static_cast<uint64_t>(kFormat)
                                                : f.get<int64_t>() < kFormat;
            if (f.is_number_unsigned() ? f.get<uint64_t>() != static_cast<uint64_t>(kFormat)
                                       : f.get<int64_t>() != kFormat) {
                error = "replay '" + name + "' was recorded by " +
                        (older ? "an older" : "a newer") + " version of Stickfray (replay format " +
                        f.dump() + "); this version plays format " + std::to_string(kFormat) +
                        " only";
                return false;
            }
            if (!j.contains("config")) return damaged("no match configuration");
            std::string why;
            if (!MatchConfig::FromJson(j["config"], out.config, why)) return damaged(why);
            if (!j.contains("language") || !j["language"].is_string() ||
                j["language"].get_ref<const std::string&>().size() > 16)
                return damaged("no language");
            out.language = j["language"].get<std::string>();
            if (!j.contains("settings") || !ReadSettings(j["settings"], out.settings))
                return damaged("the stored settings are not readable");
            check = Fnv1a(withNl, check);
            continue;
        }
        // Handled before the hashing below: this line holds the checksum, so it is hashed in its
        // zeroed form instead.
        if (j.contains("end")) {
            const json& e = j["end"];
            int64_t frames = 0, ticks = 0;
            if (j.size() != 1 || !e.is_object() || e.size() != 3 || !e.contains("frames") ||
                !e.contains("ticks") || !e.contains("check") || !e["check"].is_string())
                return damaged("the end line is not readable");
            if (!WholeIn(e["frames"], 0, kMaxFrames, frames) ||
                !WholeIn(e["ticks"], 0, kMaxTicks, ticks))
                return damaged("the recording is longer than any match");
            // The counts are inside the checksum: the line must be exactly as written.
            const std::string& given = e["check"].get_ref<const std::string&>();
            if (line != EndLine(frames, ticks, given))
                return damaged("the end line is not readable");
            if (Hex16(Fnv1a(EndLine(frames, ticks, kZeroCheck) + "\n", check)) != given)
                return damaged("the checksum does not match the contents");
            // Numbers start at 0, so a recording of 10 frames can have input at frame 9 but not at
            // frame 10.
            if (lastFrame >= frames || lastTick >= ticks)
                return damaged("input after the recording's end");
            // A headless recording never outlasts its tick budget (nor its frames theirs).
            if (out.config.ticks >= 0 &&
                (ticks > out.config.ticks || frames > out.config.ticks * 6 / 5 + 600))
                return damaged("the recording is longer than its match");
            out.frameCount_ = frames;
            out.tickCount_ = ticks;
            ended = true;
            continue;
        }
        check = Fnv1a(withNl, check);
        std::string why;
        if (j.contains("f") && j.size() == 2) {
            int64_t f = 0;
            if (!WholeIn(j["f"], 0, kMaxFrames - 1, f))
                return damaged("a frame number is not a whole number in range");
            // An equal number is allowed, since one frame may have both a size and a touches line.
            // lastTick stays -1 until the first tick line, after which no frame line may follow.
            if (f < lastFrame || lastTick >= 0) return damaged("frames out of order");
            lastFrame = f;
            if (j.contains("screen")) {
                const json& s = j["screen"];
                sf::Vec2 size;
                if (!s.is_array() || s.size() != 2 || !NumberIn(s[0], -32768, 32768, size.x) ||
                    !NumberIn(s[1], -32768, 32768, size.y) || size.x < 1 || size.y < 1)
                    return damaged("a screen size is not [width, height]");
                if (!out.screens_.empty() && out.screens_.back().frame == f)
                    return damaged("two screen sizes for one frame");
                out.screens_.push_back({f, size});
            } else if (j.contains("touches")) {
                if (!out.frameTouches_.empty() && out.frameTouches_.back().at == f)
                    return damaged("two touch lists for one frame");
                out.frameTouches_.push_back({f, {}});
                if (!ReadTouches(j["touches"], out.frameTouches_.back().list, why))
                    return damaged(why);
            } else {
                return damaged("unknown frame line");
            }
        } else if (j.contains("t") && j.size() == 2) {
            int64_t t = 0;
            if (!WholeIn(j["t"], 0, kMaxTicks - 1, t))
                return damaged("a tick number is not a whole number in range");
            // Equal numbers pass, for a sticks line and a touches line of one tick; going back
            // would break the binary searches in tick().
            if (t < lastTick) return damaged("ticks out of order");
            lastTick = t;
            if (j.contains("sticks")) {
                const json& s = j["sticks"];
                Sticks v{t, {}};
                if (!s.is_array() || s.size() != 2 || !ReadStick(s[0], v.value[0]) ||
                    !ReadStick(s[1], v.value[1]))
                    return damaged("sticks are not two [x, y] (at most 1 long) or null");
                if (!out.sticks_.empty() && out.sticks_.back().tick == t)
                    return damaged("two stick lines for one tick");
                out.sticks_.push_back(v);
            } else if (j.contains("touches")) {
                if (!out.tickTouches_.empty() && out.tickTouches_.back().at == t)
                    return damaged("two touch lists for one tick");
                out.tickTouches_.push_back({t, {}});
                if (!ReadTouches(j["touches"], out.tickTouches_.back().list, why))
                    return damaged(why);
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
    // Without a size at frame 0, frame() would quietly fall back to the FrameInput default. A
    // recording of no frames needs none.
    if (out.frameCount_ > 0 && (out.screens_.empty() || out.screens_.front().frame != 0)) {
        lineNo = 1;
        return damaged("no screen size for the first frame");
    }
    return true;
}

}  // namespace app
