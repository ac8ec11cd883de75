#include "engine/platform/Settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"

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

std::string DirOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads the whole file; on failure returns false with errno-style reason in `err`.
bool ReadFile(const std::string& path, std::string& out, int& err) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        err = errno;
        return false;
    }
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    bool ok = !std::ferror(f);
    err = ok ? 0 : errno;
    std::fclose(f);
    return ok;
}

struct Parsed {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
};

// Empty on success, else what is wrong with the document.
std::string Parse(const Json& j, Parsed& out) {
    if (!j.is_object()) return "is not a JSON object";
    auto format = j.find("format");
    if (format == j.end() || !format->is_number_integer()) return "has no format number";
    if (*format != kFormat)
        return "has format " + format->dump() + ", not " + std::to_string(kFormat);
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
            if (!fits) return "has int \"" + key + "\" = " + v.dump();
            out.ints[key] = v.get<int>();
        }
    }
    if (const Json* s = section("floats")) {
        if (!s->is_object()) return "has \"floats\" that is not an object";
        for (auto& [key, v] : s->items()) {
            double d = v.is_number() ? v.get<double>() : static_cast<double>(NAN);
            if (!(std::fabs(d) <= static_cast<double>(FLT_MAX)))
                return "has float \"" + key + "\" = " + v.dump();
            out.floats[key] = static_cast<float>(d);
        }
    }
    if (const Json* s = section("strings")) {
        if (!s->is_object()) return "has \"strings\" that is not an object";
        for (auto& [key, v] : s->items()) {
            if (!v.is_string()) return "has string \"" + key + "\" = " + v.dump();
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

Settings::Settings(std::string path) : path_(std::move(path)) {
    load();
}

void Settings::load() {
    if (path_.empty()) return;
    std::string text, problem;
    int err = 0;
    if (!ReadFile(path_, text, err)) {
        if (err == ENOENT || err == ENOTDIR) return;  // nothing stored yet
        problem = "cannot be read (" + ErrnoText(err) + ")";
    } else {
        Json j = Json::parse(text, nullptr, false);
        Parsed p;
        problem = j.is_discarded() ? "is not valid JSON" : Parse(j, p);
        if (problem.empty()) {
            ints_ = std::move(p.ints);
            floats_ = std::move(p.floats);
            strings_ = std::move(p.strings);
            // One key has one type: a later section wins over an earlier one.
            for (auto& [k, v] : strings_) {
                ints_.erase(k);
                floats_.erase(k);
            }
            for (auto& [k, v] : floats_)
                ints_.erase(k);
            return;
        }
    }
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

void Settings::setInt(const std::string& key, int v) {
    floats_.erase(key);
    strings_.erase(key);
    ints_[key] = v;
    save();
}

void Settings::setFloat(const std::string& key, float v) {
    if (!std::isfinite(v)) {
        LogWarning("settings: not storing \"" + key + "\": the value is not a finite number");
        return;
    }
    ints_.erase(key);
    strings_.erase(key);
    floats_[key] = v;
    save();
}

void Settings::setString(const std::string& key, const std::string& v) {
    ints_.erase(key);
    floats_.erase(key);
    strings_[key] = v;
    save();
}

void Settings::remove(const std::string& key) {
    size_t gone = ints_.erase(key) + floats_.erase(key) + strings_.erase(key);
    if (gone) save();
}

bool Settings::save() {
    if (path_.empty()) return true;
    Json floats = Json::object();
    for (const auto& [k, v] : floats_)
        floats[k] = Tidy(v);
    Json j = {{"format", kFormat}, {"ints", ints_}, {"floats", floats}, {"strings", strings_}};
    // Bytes that are not UTF-8 cannot go into JSON as they are: they are stored replaced.
    const std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    const std::string tmp = path_ + ".tmp";
    auto fail = [&](const std::string& what, int err) {
        LogWarning("settings: could not save " + path_ + ": " + what + " (" + ErrnoText(err) +
                   "); the values stay in memory");
        std::remove(tmp.c_str());
        return false;
    };

    // A temporary file left by a crash is stale: start it afresh.
    if (std::remove(tmp.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
        return fail("removing " + tmp, errno);
    FILE* f = std::fopen(tmp.c_str(), "wbx");
    if (!f) return fail("creating " + tmp, errno);
    bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    written = written && std::fflush(f) == 0;
    written = written && fsync(fileno(f)) == 0;
    int err = errno;
    if (std::fclose(f) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) return fail("writing " + tmp, err);
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) return fail("renaming " + tmp, errno);

    // The rename itself reaches the disk only with the folder.
    const std::string dir = DirOf(path_);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail("opening " + dir, errno);
    bool synced = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
    err = errno;
    close(fd);
    if (!synced) return fail("syncing " + dir, err);
    return true;
}

}  // namespace sf
