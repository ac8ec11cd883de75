/*
 * Encodes RGBA pixels as a PNG in memory, then writes the result out. The size checks come first;
 * then each row gets its filter byte, zlib packs all rows into one stream, and the chunks are laid
 * down in order. The target is not opened until the picture is complete, so a failure while
 * encoding leaves it untouched.
 */
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"
#include "engine/render/DrawList.hpp"

namespace sf {

namespace {

// Most significant byte first, as PNG requires: 800 is written as 00 00 03 20.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the checksum covers the type and the data; that is why
// `start` is taken after the length is written.
void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    Put32(out, static_cast<uint32_t>(size));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(size + 4));
    Put32(out, static_cast<uint32_t>(crc));
}

// Always returns false, so a caller can report and return in one statement. The message goes to
// `error` or to the log, not both.
bool Fail(std::string* error, const std::string& message) {
    if (error)
        *error = message;
    else
        LogError(message);
    return false;
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h,
              std::string* error) {
    if (w <= 0 || h <= 0 || w > 1 << 15 || h > 1 << 15)
        return Fail(error, "cannot write a " + std::to_string(w) + "x" + std::to_string(h) +
                               " image to " + path);
    const size_t row = static_cast<size_t>(w) * 4;
    // A larger buffer is accepted and its extra bytes are ignored.
    if (rgba.size() < row * static_cast<size_t>(h))
        return Fail(error, "too few pixels for a " + std::to_string(w) + "x" + std::to_string(h) +
                               " image (" + path + ")");

    // Every row starts with filter type 0 (none).
    std::vector<uint8_t> raw;
    // A 2 x 2 image takes (8 + 1) * 2 = 18 bytes.
    raw.reserve((row + 1) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        const uint8_t* src = rgba.data() + row * static_cast<size_t>(y);
        raw.insert(raw.end(), src, src + row);
    }
    // Holds the worst-case size going in; compress2 replaces it with the real one, which the IDAT
    // chunk must use instead of packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK)
        return Fail(error, "compression failed for " + path);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(w));
    Put32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no interlace
    Chunk(file, "IHDR", header.data(), header.size());
    Chunk(file, "IDAT", packed.data(), packedSize);
    Chunk(file, "IEND", nullptr, 0);

    // A pipe or a device (/dev/stdout) is written as it is; a file is replaced whole, so a
    // reader never sees half a picture and runs writing the same name at once each leave a
    // whole one.
    struct stat st {};
    // A path that does not exist yet fails stat and takes the whole-file route below.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
        if (!f) return Fail(error, "cannot open " + path + " for writing");
        if (std::fwrite(file.data(), 1, file.size(), f.get()) != file.size())
            return Fail(error, "cannot write " + path);
        // Closing flushes buffered bytes, so it can still fail. release() gives up ownership
        // first, or the deleter would close the file twice.
        if (std::fclose(f.release()) != 0) return Fail(error, "cannot finish writing " + path);
        return true;
    }
    std::string why;
    if (!WriteFileAtomically(path, std::string(file.begin(), file.end()), why, FileSync::None))
        return Fail(error, "cannot write " + path + ": " + why);
    return true;
}

}  // namespace sf
