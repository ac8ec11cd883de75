/*
 * Saves a clip's samples in a file and gives them back only on an exact match. store writes a
 * magic, the key with its length, the sample count, the samples and a checksum. load checks the
 * same fields in the same order, so the two must change together.
 */
#include "engine/audio/ClipCache.hpp"

#include <cstdio>

#include "engine/platform/Bytes.hpp"

namespace sf {

namespace {

constexpr char kMagic[8] = {'S', 'F', 'C', 'L', 'I', 'P', '1', '\n'};
constexpr size_t kMaxKey = 1 << 20;

}  // namespace

std::string ClipCache::NameOf(const std::string& key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.clip",
                  static_cast<unsigned long long>(Fnv1a(key.data(), key.size())));
    return name;
}

std::string ClipCache::pathOf(const std::string& key) const {
    return folder_.pathOf(NameOf(key));
}

bool ClipCache::load(const std::string& key, size_t frames, std::vector<int16_t>& out) const {
    if (!enabled() || key.size() > kMaxKey) return false;
    // Every part has a known size: a 100-byte key with 1000 frames needs 8 + 4 + 100 + 8 + 2000 +
    // 8 = 2128 bytes.
    const size_t want = sizeof kMagic + 4 + key.size() + 8 + 2 * frames + 8;
    std::string bytes;
    if (!folder_.read(NameOf(key), want, bytes) || bytes.size() != want || !ChecksumHolds(bytes))
        return false;
    ByteReader r(bytes.data(), want - 8);
    // Keys with equal hashes share a file name, so the key stored inside decides whose samples
    // these are.
    if (!r.expect(kMagic, sizeof kMagic) || r.u(4) != key.size() ||
        !r.expect(key.data(), key.size()) || r.u(8) != frames)
        return false;
    out.resize(frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<int16_t>(static_cast<uint16_t>(r.u(2)));
    return true;
}

bool ClipCache::store(const std::string& key, const std::vector<int16_t>& samples) const {
    if (!enabled() || key.size() > kMaxKey) return false;
    ByteWriter w;
    w.out.reserve(sizeof kMagic + 4 + key.size() + 8 + 2 * samples.size() + 8);
    w.raw(kMagic, sizeof kMagic);
    w.str(key);
    w.u(samples.size(), 8);
    for (int16_t s : samples)
        w.u(static_cast<uint16_t>(s), 2);
    w.checksum();
    return folder_.write(NameOf(key), w.out);
}

}  // namespace sf
