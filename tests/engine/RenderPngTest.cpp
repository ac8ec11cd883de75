/*
 * Checks WritePng by taking its output apart here, without another PNG reader. ReadChunks splits
 * the file, then the first test inflates the pixel chunk and compares it with the source bytes.
 * Another test passes sizes and a path that must fail, and the last lets three child processes
 * rewrite one file while the parent keeps reading it. The parent reaps the children inside its
 * reading loop, so reads go on while a writer lives.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TempFolder.hpp"
#include "engine/render/DrawList.hpp"

namespace sf::test {
namespace {

uint32_t Be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Splits a PNG file into its chunks, checking each chunk's CRC on the way.
bool ReadChunks(const std::string& path, std::vector<PngChunk>& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) return false;
    size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
    while (at + 12 <= f.size()) {
        uint32_t len = Be32(&f[at]);
        if (at + 12 + len > f.size()) return false;
        const uint8_t* typeAndData = &f[at + 4];
        // The CRC covers the type and the data but not the length field, hence len + 4. A mismatch
        // is a non-fatal test failure and does not change the return value.
        uLong crc = crc32(crc32(0L, Z_NULL, 0), typeAndData, len + 4);
        EXPECT_EQ(Be32(&f[at + 8 + len]), crc) << "chunk at " << at;
        out.push_back({std::string(typeAndData, typeAndData + 4),
                       std::vector<uint8_t>(typeAndData + 4, typeAndData + 4 + len)});
        at += 12 + len;
    }
    // One to eleven bytes left over make the file broken. A bare signature passes with no chunks,
    // so callers check the list too.
    return at == f.size();
}

TEST(RenderPngTest, WrittenImageReadsBackPixelForPixel) {
    const int w = 5, h = 3;
    std::vector<uint8_t> rgba(w * h * 4);
    // 37 is odd, so the 60 bytes all differ and a swapped channel or row shows up.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 37 + 11);
    TempFolder dir("png");
    const std::string path = dir.file("written.png");
    std::string error;
    ASSERT_TRUE(WritePng(path, rgba, w, h, &error)) << error;

    std::vector<PngChunk> chunks;
    ASSERT_TRUE(ReadChunks(path, chunks));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    const std::vector<uint8_t>& ihdr = chunks[0].data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(Be32(&ihdr[0]), 5u);
    EXPECT_EQ(Be32(&ihdr[4]), 3u);
    EXPECT_EQ(ihdr[8], 8);  // bits per channel
    EXPECT_EQ(ihdr[9], 6);  // RGBA

    // Three rows of one filter byte and 20 colour bytes make 63.
    std::vector<uint8_t> raw(h * (1 + w * 4));
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), chunks[1].data.size()), Z_OK);
    // uncompress stores the real length in rawSize, so a short stream is caught here.
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[y * (1 + w * 4)];
        EXPECT_EQ(row[0], 0);  // no filter
        EXPECT_TRUE(std::equal(row + 1, row + 1 + w * 4, rgba.begin() + y * w * 4)) << "row " << y;
    }
}

TEST(RenderPngTest, BadInputFailsWithAMessage) {
    TempFolder dir("png");
    std::string error;
    std::vector<uint8_t> four(4, 255);
    EXPECT_FALSE(WritePng(dir.file("x.png"), four, 0, 1, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // 2 x 1 pixels need 8 bytes and there are 4.
    EXPECT_FALSE(WritePng(dir.file("x.png"), four, 2, 1, &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", four, 1, 1, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

// Screenshots of runs started together may be written to one name, and read while they are
// written: each writer leaves a whole picture, and a reader never sees half of one.
TEST(RenderPngTest, WritersOfOneNameNeverLeaveHalfAPicture) {
    TempFolder dir("png");
    const std::string path = dir.file("shot.png");
    const int w = 256, h = 256, writers = 3, writes = 25;
    std::vector<pid_t> children;
    for (int k = 0; k < writers; ++k) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit: returning would run the rest of the tests in it as
        // well and destroy its copies of this test's objects.
        if (pid == 0) {
            // Noise does not compress: a picture of a few hundred kilobytes.
            std::vector<uint8_t> rgba(w * h * 4);
            uint32_t x = 2463534242u + static_cast<uint32_t>(k);
            for (uint8_t& b : rgba) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                b = static_cast<uint8_t>(x);
            }
            bool ok = true;
            for (int i = 0; i < writes && ok; ++i)
                ok = WritePng(path, rgba, w, h, nullptr);
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    int reads = 0, broken = 0, left = writers, failed = 0;
    while (left > 0) {
        for (pid_t& c : children) {
            int status = 0;
            // Reaped children are set to 0 and skipped, since waitpid with pid 0 would wait for
            // any child in the process group.
            if (c <= 0 || ::waitpid(c, &status, WNOHANG) != c) continue;
            failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            c = 0;
            --left;
        }
        std::error_code ec;
        // Before the first write finishes there may be no file, which is not a broken read.
        if (!std::filesystem::exists(path, ec)) continue;
        std::vector<PngChunk> chunks;
        ++reads;
        if (!ReadChunks(path, chunks) || chunks.empty() || chunks.back().type != "IEND") ++broken;
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    std::vector<PngChunk> chunks;
    ASSERT_TRUE(ReadChunks(path, chunks));
    EXPECT_EQ(chunks.back().type, "IEND");
    int others = 0;  // no temporary file stays behind
    for (auto& e : std::filesystem::directory_iterator(dir.path))
        others += e.path().filename() != "shot.png";
    EXPECT_EQ(others, 0);
}

}  // namespace
}  // namespace sf::test
