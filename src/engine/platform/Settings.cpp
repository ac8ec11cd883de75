#include "engine/platform/Settings.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"

namespace sf {

namespace {

using Json = nlohmann::json;
constexpr int kFormat = 1;
constexpr int kMaxSetAside = 10000;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

bool Exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// A settings file is a few hundred bytes; anything this large is not one.
constexpr size_t kMaxBytes = 1u << 20;
// Settings are two levels deep; a little room for hand edits.
constexpr int kMaxDepth = 8;

// A value for a message: short, whatever it holds.
std::string Shown(const Json& v) {
    std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Empty on success, else what is wrong with the document.
std::string Parse(const Json& j, SettingsValues& out) {
    if (!j.is_object()) return "is not a JSON object";
    auto format = j.find("format");
    if (format == j.end() || !format->is_number_integer()) return "has no format number";
    if (*format != kFormat)
        return "has format " + Shown(*format) + ", not " + std::to_string(kFormat);
    auto section = [&](const char* name) -> const Json* {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    };
    if (const Json* s = section("ints")) {
        if (!s->is_object()) return "has \"ints\" that is not an object";
        for (auto& [key, v] : s->items()) {
            bool fits = v.is_number_integer() &&
                        (v.is_number_unsigned()
                             ? v.get<uint64_t>() <= INT_MAX
                             : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX);
            if (!fits) return "has int \"" + key + "\" = " + Shown(v);
            out.ints[key] = v.get<int>();
        }
    }
    if (const Json* s = section("floats")) {
        if (!s->is_object()) return "has \"floats\" that is not an object";
        for (auto& [key, v] : s->items()) {
            double d = v.is_number() ? v.get<double>() : static_cast<double>(NAN);
            if (!(std::fabs(d) <= static_cast<double>(FLT_MAX)))
                return "has float \"" + key + "\" = " + Shown(v);
            out.floats[key] = static_cast<float>(d);
        }
    }
    if (const Json* s = section("strings")) {
        if (!s->is_object()) return "has \"strings\" that is not an object";
        for (auto& [key, v] : s->items()) {
            if (!v.is_string()) return "has string \"" + key + "\" = " + Shown(v);
            out.strings[key] = v.get<std::string>();
        }
    }
    return {};
}

// The shortest decimal that reads back as the same float, so the file says 0.1, not
// 0.10000000149011612.
double Tidy(float v) {
    char buf[32];
    for (int digits = 6; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) return std::strtod(buf, nullptr);
    }
    return static_cast<double>(v);
}

}  // namespace

std::string ParseSettingsText(const std::string& text, SettingsValues& out) {
    out = {};
    Json j;
    JsonProblem jp;
    if (!ParseOutsideJson(text, kMaxDepth, false, j, jp))
        return "is not valid JSON (" + jp.str() + ")";
    std::string problem = Parse(j, out);
    if (!problem.empty()) {
        out = {};
        return problem;
    }
    // One key has one type: a later section wins over an earlier one.
    for (auto& [k, v] : out.strings) {
        out.ints.erase(k);
        out.floats.erase(k);
    }
    for (auto& [k, v] : out.floats)
        out.ints.erase(k);
    return {};
}

Settings::Settings(std::string path) : path_(std::move(path)) {
    load();
}

Settings::Disk Settings::readDisk(SettingsValues& out, std::string& problem) const {
    std::string text, why;
    switch (ReadOutsideFile(path_, kMaxBytes, text, why)) {
        case FileRead::Missing:
            return Disk::Missing;
        case FileRead::NotRegular:
        case FileRead::Unreadable:
            problem = why;
            return Disk::Unreadable;
        case FileRead::TooLarge:
            problem = why + ", too large for a settings file";
            return Disk::Broken;
        case FileRead::Done:
            break;
    }
    problem = ParseSettingsText(text, out);
    if (!problem.empty()) return Disk::Broken;
    return Disk::Read;
}

void Settings::setAsideBroken(const std::string& problem) {
    for (int n = 1; n <= kMaxSetAside; ++n) {
        std::string aside = path_ + ".corrupt-" + std::to_string(n);
        if (Exists(aside)) continue;
        if (std::rename(path_.c_str(), aside.c_str()) != 0) {
            LogWarning("settings: " + path_ + " " + problem + ", and moving it to " + aside +
                       " failed (" + ErrnoText(errno) + "); starting with defaults");
            return;
        }
        setAside_ = aside;
        LogWarning("settings: " + path_ + " " + problem + "; moved it to " + aside +
                   " and starting with defaults");
        return;
    }
    LogWarning("settings: " + path_ + " " + problem + ", and there is no free name to move it " +
               "to; starting with defaults");
}

void Settings::load() {
    if (path_.empty()) return;
    // Exclusive: a file set aside here is the very file that was read, and no other
    // instance is writing a temporary file while stale ones are cleared.
    FileLock lock(path_, FileLock::Exclusive);
    if (lock.held()) RemoveStaleTemporaries(path_);
    SettingsValues p;
    std::string problem;
    switch (readDisk(p, problem)) {
        case Disk::Missing:
            return;  // nothing stored yet
        case Disk::Unreadable:
            // Perhaps the player's own file behind wrong permissions: never replace it.
            readOnly_ = true;
            LogWarning("settings: " + path_ + " " + problem +
                       "; left as it is, starting with defaults and saving nothing");
            return;
        case Disk::Broken:
            setAsideBroken(problem);
            return;
        case Disk::Read:
            break;
    }
    ints_ = std::move(p.ints);
    floats_ = std::move(p.floats);
    strings_ = std::move(p.strings);
}

bool Settings::has(const std::string& key) const {
    return ints_.count(key) || floats_.count(key) || strings_.count(key);
}

int Settings::getInt(const std::string& key, int absent) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? absent : it->second;
}

float Settings::getFloat(const std::string& key, float absent) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? absent : it->second;
}

std::string Settings::getString(const std::string& key, const std::string& absent) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? absent : it->second;
}

bool Settings::setInt(const std::string& key, int v) {
    floats_.erase(key);
    strings_.erase(key);
    ints_[key] = v;
    changed_.insert(key);
    return save();
}

bool Settings::setFloat(const std::string& key, float v) {
    if (!std::isfinite(v)) {
        LogWarning("settings: not storing \"" + key + "\": the value is not a finite number");
        return false;
    }
    ints_.erase(key);
    strings_.erase(key);
    floats_[key] = v;
    changed_.insert(key);
    return save();
}

bool Settings::setString(const std::string& key, const std::string& v) {
    ints_.erase(key);
    floats_.erase(key);
    strings_[key] = v;
    changed_.insert(key);
    return save();
}

bool Settings::remove(const std::string& key) {
    // Saved even when this instance did not hold it: another one may have stored it.
    ints_.erase(key);
    floats_.erase(key);
    strings_.erase(key);
    changed_.insert(key);
    return save();
}

bool Settings::save() {
    if (path_.empty()) return true;
    if (readOnly_) {
        if (!warnedReadOnly_)
            LogWarning("settings: not saving to " + path_ +
                       ", which could not be read at start; the values stay in memory");
        warnedReadOnly_ = true;
        return false;
    }
    // Read, merge and write under the lock: another instance of the game on this folder may
    // have saved keys of its own since this one started, and they are kept. Keys this
    // instance changed win; the file is replaced whole, never written in place.
    FileLock lock(path_, FileLock::Exclusive);
    SettingsValues disk;
    std::string problem;
    switch (readDisk(disk, problem)) {
        case Disk::Read:
            // Keys this instance changed win; the others are the file's.
            for (const std::string& k : changed_) {
                disk.ints.erase(k);
                disk.floats.erase(k);
                disk.strings.erase(k);
                if (auto i = ints_.find(k); i != ints_.end()) disk.ints[k] = i->second;
                if (auto f = floats_.find(k); f != floats_.end()) disk.floats[k] = f->second;
                if (auto v = strings_.find(k); v != strings_.end()) disk.strings[k] = v->second;
            }
            break;
        case Disk::Unreadable:
            LogWarning("settings: could not save " + path_ + ": it " + problem +
                       "; the values stay in memory");
            return false;
        case Disk::Broken:
            setAsideBroken(problem);
            [[fallthrough]];
        case Disk::Missing:
            // Nothing to keep on disk: everything this instance holds is written.
            disk.ints = ints_;
            disk.floats = floats_;
            disk.strings = strings_;
            break;
    }
    Json floats = Json::object();
    for (const auto& [k, v] : disk.floats)
        floats[k] = Tidy(v);
    Json j = {
        {"format", kFormat}, {"ints", disk.ints}, {"floats", floats}, {"strings", disk.strings}};
    // Bytes that are not UTF-8 cannot go into JSON as they are: they are stored replaced.
    const std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFileAtomically(path_, text, error)) {
        LogWarning("settings: could not save " + path_ + ": " + error +
                   "; the values stay in memory");
        return false;
    }
    changed_.clear();
    return true;
}

}  // namespace sf
