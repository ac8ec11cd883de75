/*
 * Keeps the parsed art of a source file as a binary entry on disk and reads it back. The source
 * file's bytes are the key: one hash of them names the entry, and a header with the reader
 * version, both hashes and the length is compared before any art is decoded. Counted art and
 * primitives follow, then a checksum of eight bytes. The Put and Get functions mirror each other
 * field by field, so a change of layout has to be made on both sides.
 */
#include "engine/render/ArtCache.hpp"

#include <cstdio>
#include <filesystem>

#include "engine/platform/Bytes.hpp"

namespace sf {

namespace {

constexpr char kMagic[8] = {'S', 'F', 'A', 'R', 'T', '0', '1', '\n'};
// Changes whenever the reader of art files would read the same bytes differently.
constexpr uint32_t kReaderVersion = 1;
constexpr uint32_t kMaxCount = 1u << 24;
constexpr size_t kMaxBytes = size_t(1) << 30;

// The file's identity: two differently seeded hashes and its length.
struct Key {
    uint64_t a, b, size;
};

Key KeyOf(const std::string& bytes) {
    return {Fnv1a(bytes.data(), bytes.size()),
            Fnv1a(bytes.data(), bytes.size(), 0x84222325cbf29ce4ull), bytes.size()};
}

void Put(ByteWriter& w, Vec2 v) {
    w.f(v.x), w.f(v.y);
}
void Put(ByteWriter& w, Color c) {
    w.f(c.r), w.f(c.g), w.f(c.b), w.f(c.a);
}
Vec2 GetVec2(ByteReader& r) {
    float x = r.f();
    return {x, r.f()};
}
Color GetColor(ByteReader& r) {
    // Three channels are read into locals first because the evaluation order of constructor
    // arguments is unspecified; only one read can stay inside the call.
    float red = r.f(), g = r.f(), b = r.f();
    return Color(red, g, b, r.f());
}

void Put(ByteWriter& w, const Primitive& p) {
    w.u(static_cast<uint64_t>(p.kind), 1);
    w.u(p.points.size(), 4);
    for (Vec2 q : p.points)
        Put(w, q);
    Put(w, p.center), Put(w, p.a), Put(w, p.b), Put(w, p.size);
    w.f(p.radius), w.f(p.width), w.f(p.angle0), w.f(p.angle1), w.f(p.rotation);
    Put(w, p.color);
    w.u(p.gradient ? 1 : 0, 1);
    Put(w, p.color2);
    Put(w, p.gradientFrom), Put(w, p.gradientTo);
}

// Reads fields in the order Put writes them. A kind past Arc, the last enumerator, is refused
// before the cast, so a kind added after Arc needs this bound moved.
bool Get(ByteReader& r, Primitive& p) {
    uint64_t kind = r.u(1);
    if (kind > Primitive::Arc) return false;
    p.kind = static_cast<Primitive::Kind>(kind);
    p.points.resize(r.count(kMaxCount));
    for (Vec2& q : p.points)
        q = GetVec2(r);
    p.center = GetVec2(r), p.a = GetVec2(r), p.b = GetVec2(r), p.size = GetVec2(r);
    p.radius = r.f(), p.width = r.f(), p.angle0 = r.f(), p.angle1 = r.f(), p.rotation = r.f();
    p.color = GetColor(r);
    p.gradient = r.u(1) != 0;
    p.color2 = GetColor(r);
    p.gradientFrom = GetVec2(r), p.gradientTo = GetVec2(r);
    return r.ok();
}

// Built the same way for storing and for checking, so load can compare raw bytes. A file whose
// first hash collides finds the same entry name but is refused here unless the second hash and the
// length agree too.
std::string Header(const Key& k) {
    ByteWriter w;
    w.raw(kMagic, sizeof kMagic);
    w.u(kReaderVersion, 4);
    w.u(k.a, 8), w.u(k.b, 8), w.u(k.size, 8);
    return w.out;
}

}  // namespace

std::string ArtCache::NameOf(const std::string& fileBytes) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.art",
                  static_cast<unsigned long long>(KeyOf(fileBytes).a));
    return name;
}

std::string ArtCache::pathOf(const std::string& fileBytes) const {
    return folder_.pathOf(NameOf(fileBytes));
}

bool ArtCache::load(const std::string& fileBytes, std::vector<Art>& out) const {
    out.clear();
    std::string bytes;
    if (!folder_.read(NameOf(fileBytes), kMaxBytes, bytes) || !ChecksumHolds(bytes)) return false;
    // The last eight bytes are the checksum, left out so that atEnd holds right after the last
    // primitive.
    ByteReader r(bytes.data(), bytes.size() - 8);
    const std::string header = Header(KeyOf(fileBytes));
    if (!r.expect(header.data(), header.size())) return false;  // another file's or version's
    std::vector<Art> art(r.count(kMaxCount));
    for (Art& a : art) {
        a.name = r.str();
        a.primitives.resize(r.count(kMaxCount));
        for (Primitive& p : a.primitives)
            if (!Get(r, p)) return false;
    }
    if (!r.ok() || !r.atEnd()) return false;
    // Handed over only now, so a failure part way leaves the result empty, not half filled.
    out = std::move(art);
    return true;
}

bool ArtCache::store(const std::string& fileBytes, const std::vector<const Art*>& art) const {
    if (!enabled()) return false;
    ByteWriter w;
    w.out = Header(KeyOf(fileBytes));
    w.u(art.size(), 4);
    for (const Art* a : art) {
        w.str(a->name);
        w.u(a->primitives.size(), 4);
        for (const Primitive& p : a->primitives)
            Put(w, p);
    }
    w.checksum();
    return folder_.write(NameOf(fileBytes), w.out);
}

std::string ArtCache::DefaultDir() {
    std::string dir = CacheFolder::UserDir();
    return dir.empty() ? dir : (std::filesystem::path(dir) / "art").string();
}

}  // namespace sf
