#include "engine/audio/ClipCache.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#define SF_GETPID _getpid
#else
#include <unistd.h>
#define SF_GETPID getpid
#endif

namespace sf {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'S', 'F', 'C', 'L', 'I', 'P', '1', '\n'};
constexpr size_t kMaxKey = 1 << 20;

uint64_t Fnv1a(const unsigned char* p, size_t n, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

void Put(std::vector<unsigned char>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

uint64_t Get(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

std::string ClipCache::pathOf(const std::string& key) const {
    uint64_t h = Fnv1a(reinterpret_cast<const unsigned char*>(key.data()), key.size());
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(h));
    return (fs::path(dir_) / name).string();
}

bool ClipCache::load(const std::string& key, size_t frames, std::vector<int16_t>& out) const {
    if (!enabled() || key.size() > kMaxKey) return false;
    std::ifstream in(pathOf(key), std::ios::binary);
    if (!in) return false;
    const size_t header = sizeof kMagic + 4 + key.size() + 8;
    const size_t want = header + 2 * frames + 8;
    in.seekg(0, std::ios::end);
    if (!in || static_cast<size_t>(in.tellg()) != want) return false;
    in.seekg(0);
    std::vector<unsigned char> bytes(want);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(want)))
        return false;
    const unsigned char* p = bytes.data();
    if (!std::equal(kMagic, kMagic + sizeof kMagic, reinterpret_cast<const char*>(p))) return false;
    p += sizeof kMagic;
    if (Get(p, 4) != key.size() || !std::equal(key.begin(), key.end(), p + 4)) return false;
    p += 4 + key.size();
    if (Get(p, 8) != frames) return false;
    if (Get(bytes.data() + want - 8, 8) != Fnv1a(bytes.data(), want - 8)) return false;
    p += 8;
    out.resize(frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(Get(p + 2 * i, 2)));
    return true;
}

bool ClipCache::store(const std::string& key, const std::vector<int16_t>& samples) const {
    if (!enabled() || key.size() > kMaxKey) return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(sizeof kMagic + 4 + key.size() + 8 + 2 * samples.size() + 8);
    bytes.insert(bytes.end(), kMagic, kMagic + sizeof kMagic);
    Put(bytes, key.size(), 4);
    bytes.insert(bytes.end(), key.begin(), key.end());
    Put(bytes, samples.size(), 8);
    for (int16_t s : samples)
        Put(bytes, static_cast<uint16_t>(s), 2);
    Put(bytes, Fnv1a(bytes.data(), bytes.size()), 8);

    std::error_code ec;
    fs::create_directories(dir_, ec);
    static std::atomic<unsigned> serial{0};
    const std::string path = pathOf(key);
    const std::string temp =
        path + ".tmp" + std::to_string(SF_GETPID()) + "-" + std::to_string(serial.fetch_add(1));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size())) ||
            !out.flush()) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string ClipCache::DefaultDir() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v && *v ? v : "";
    };
#if defined(_WIN32)
    std::string base = env("LOCALAPPDATA");
    return base.empty() ? "" : (fs::path(base) / "Stickfray" / "Cache").string();
#elif defined(__APPLE__)
    std::string home = env("HOME");
    return home.empty() ? "" : (fs::path(home) / "Library" / "Caches" / "Stickfray").string();
#else
    std::string xdg = env("XDG_CACHE_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "stickfray").string();
    std::string home = env("HOME");
    return home.empty() ? "" : (fs::path(home) / ".cache" / "stickfray").string();
#endif
}

}  // namespace sf
