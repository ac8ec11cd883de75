#include "engine/render/ArtCache.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/audio/ClipCache.hpp"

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

constexpr char kMagic[8] = {'S', 'F', 'A', 'R', 'T', '0', '1', '\n'};
// Changes whenever the reader of art files would read the same bytes differently.
constexpr uint32_t kReaderVersion = 1;
constexpr uint32_t kMaxCount = 1u << 24;

uint64_t Fnv1a(const unsigned char* p, size_t n, uint64_t h) {
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The file's identity: two differently seeded hashes and its length.
struct Key {
    uint64_t a, b, size;
};

Key KeyOf(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return {Fnv1a(p, bytes.size(), 1469598103934665603ull),
            Fnv1a(p, bytes.size(), 0x84222325cbf29ce4ull), bytes.size()};
}

class Writer {
  public:
    void u(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void f(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u(bits, 4);
    }
    void v2(Vec2 v) { f(v.x), f(v.y); }
    void color(Color c) { f(c.r), f(c.g), f(c.b), f(c.a); }
    void str(const std::string& s) {
        u(s.size(), 4);
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<unsigned char> out;
};

class Reader {
  public:
    Reader(const unsigned char* p, size_t n) : p_(p), end_(p + n) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    uint64_t u(int bytes) {
        if (bytes == 4) return u32();
        if (end_ - p_ < bytes) return fail();
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(p_[i]) << (8 * i);
        p_ += bytes;
        return v;
    }
    uint32_t u32() {
        if (end_ - p_ < 4) return static_cast<uint32_t>(fail());
        uint32_t v = static_cast<uint32_t>(p_[0]) | static_cast<uint32_t>(p_[1]) << 8 |
                     static_cast<uint32_t>(p_[2]) << 16 | static_cast<uint32_t>(p_[3]) << 24;
        p_ += 4;
        return v;
    }
    float f() {
        uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    Vec2 v2() {
        float x = f();
        return {x, f()};
    }
    Color color() {
        float r = f(), g = f(), b = f();
        return Color(r, g, b, f());
    }
    std::string str() {
        uint64_t n = u(4);
        if (static_cast<uint64_t>(end_ - p_) < n) return fail(), std::string();
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    uint32_t count() {
        uint64_t n = u(4);
        return n <= kMaxCount ? static_cast<uint32_t>(n) : static_cast<uint32_t>(fail());
    }

  private:
    uint64_t fail() {
        ok_ = false;
        p_ = end_;
        return 0;
    }
    const unsigned char* p_;
    const unsigned char* end_;
    bool ok_ = true;
};

void Put(Writer& w, const Primitive& p) {
    w.u(static_cast<uint64_t>(p.kind), 1);
    w.u(p.points.size(), 4);
    for (Vec2 q : p.points)
        w.v2(q);
    w.v2(p.center), w.v2(p.a), w.v2(p.b), w.v2(p.size);
    w.f(p.radius), w.f(p.width), w.f(p.angle0), w.f(p.angle1), w.f(p.rotation);
    w.color(p.color);
    w.u(p.gradient ? 1 : 0, 1);
    w.color(p.color2);
    w.v2(p.gradientFrom), w.v2(p.gradientTo);
}

bool Get(Reader& r, Primitive& p) {
    uint64_t kind = r.u(1);
    if (kind > Primitive::Arc) return false;
    p.kind = static_cast<Primitive::Kind>(kind);
    p.points.resize(r.count());
    for (Vec2& q : p.points)
        q = r.v2();
    p.center = r.v2(), p.a = r.v2(), p.b = r.v2(), p.size = r.v2();
    p.radius = r.f(), p.width = r.f(), p.angle0 = r.f(), p.angle1 = r.f(), p.rotation = r.f();
    p.color = r.color();
    p.gradient = r.u(1) != 0;
    p.color2 = r.color();
    p.gradientFrom = r.v2(), p.gradientTo = r.v2();
    return r.ok();
}

void PutHeader(Writer& w, const Key& k) {
    w.out.insert(w.out.end(), kMagic, kMagic + sizeof kMagic);
    w.u(kReaderVersion, 4);
    w.u(k.a, 8), w.u(k.b, 8), w.u(k.size, 8);
}

}  // namespace

std::string ArtCache::pathOf(const std::string& fileBytes) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.art",
                  static_cast<unsigned long long>(KeyOf(fileBytes).a));
    return (fs::path(dir_) / name).string();
}

bool ArtCache::load(const std::string& fileBytes, std::vector<Art>& out) const {
    out.clear();
    if (!enabled()) return false;
    std::ifstream in(pathOf(fileBytes), std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 8 || size > (std::streamoff(1) << 30)) return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    const size_t body = bytes.size() - 8;
    Reader tail(bytes.data() + body, 8);
    if (tail.u(8) != Fnv1a(bytes.data(), body, 1469598103934665603ull)) return false;
    Writer expected;
    PutHeader(expected, KeyOf(fileBytes));
    if (body < expected.out.size() ||
        !std::equal(expected.out.begin(), expected.out.end(), bytes.begin()))
        return false;  // another file's, or another version's
    Reader r(bytes.data() + expected.out.size(), body - expected.out.size());
    std::vector<Art> art(r.count());
    for (Art& a : art) {
        a.name = r.str();
        a.primitives.resize(r.count());
        for (Primitive& p : a.primitives)
            if (!Get(r, p)) return false;
    }
    if (!r.ok() || !r.atEnd()) return false;
    out = std::move(art);
    return true;
}

bool ArtCache::store(const std::string& fileBytes, const std::vector<const Art*>& art) const {
    if (!enabled()) return false;
    Writer w;
    PutHeader(w, KeyOf(fileBytes));
    w.u(art.size(), 4);
    for (const Art* a : art) {
        w.str(a->name);
        w.u(a->primitives.size(), 4);
        for (const Primitive& p : a->primitives)
            Put(w, p);
    }
    w.u(Fnv1a(w.out.data(), w.out.size(), 1469598103934665603ull), 8);

    std::error_code ec;
    fs::create_directories(dir_, ec);
    static std::atomic<unsigned> serial{0};
    const std::string path = pathOf(fileBytes);
    const std::string temp =
        path + ".tmp" + std::to_string(SF_GETPID()) + "-" + std::to_string(serial.fetch_add(1));
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f.write(reinterpret_cast<const char*>(w.out.data()),
                     static_cast<std::streamsize>(w.out.size())) ||
            !f.flush()) {
            f.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

std::string ArtCache::DefaultDir() {
    std::string dir = ClipCache::DefaultDir();
    return dir.empty() ? dir : (fs::path(dir) / "art").string();
}

}  // namespace sf
