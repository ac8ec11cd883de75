// The program's own binary files (the disk caches) are packed one way: little-endian
// integers of a given width, floats by their bits, strings after a 4-byte length, and a
// 64-bit FNV-1a checksum at the end. A reader that runs past the end, or meets a count
// beyond its limit, fails for good and yields zeros from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace sf {

constexpr uint64_t kFnv1aBasis = 1469598103934665603ull;

inline uint64_t Fnv1a(const void* data, size_t n, uint64_t h = kFnv1aBasis) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

class ByteWriter {
  public:
    void u(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(static_cast<unsigned char>(v >> (8 * i))));
    }
    void f(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u(bits, 4);
    }
    void raw(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
    void str(const std::string& s) {
        u(s.size(), 4);
        out += s;
    }
    // The checksum of everything so far, appended.
    void checksum() { u(Fnv1a(out.data(), out.size()), 8); }

    std::string out;
};

class ByteReader {
  public:
    ByteReader(const void* p, size_t n) : p_(static_cast<const unsigned char*>(p)), end_(p_ + n) {}
    explicit ByteReader(const std::string& s) : ByteReader(s.data(), s.size()) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }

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
    std::string str() {
        uint64_t n = u(4);
        if (left() < n) return fail(), std::string();
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    // A 4-byte count, no more than `max`.
    uint32_t count(uint32_t max) {
        uint64_t n = u(4);
        return n <= max ? static_cast<uint32_t>(n) : static_cast<uint32_t>(fail());
    }
    // True, and past them, when the next bytes are exactly these.
    bool expect(const void* p, size_t n) {
        if (left() < n || std::memcmp(p_, p, n) != 0) return fail(), false;
        p_ += n;
        return true;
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

// True when `bytes` ends with the checksum of all before it.
inline bool ChecksumHolds(const std::string& bytes) {
    if (bytes.size() < 8) return false;
    const size_t body = bytes.size() - 8;
    return ByteReader(bytes.data() + body, 8).u(8) == Fnv1a(bytes.data(), body);
}

}  // namespace sf
