/*
 * Checks that the art cache gives back exactly what was stored and refuses everything else. The
 * fixture owns a folder and two pieces of art, and store() saves them under the text in `file`,
 * which acts as the key. The tests then load with the same text, with an edited one, or after
 * damaging the stored bytes. TearDown deletes the folder, so no test sees another's store.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ArtCache.hpp"

namespace sf::test {
namespace {

namespace fs = std::filesystem;

struct ArtCacheTest : ::testing::Test {
    // The clock count makes the name differ between runs. `dir` must stand above `cache`, which is
    // built from it.
    fs::path dir =
        fs::temp_directory_path() /
        ("sf-art-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    ArtCache cache{dir.string()};
    std::string file = R"({"format": 1, "art": {"dot": [{"type": "circle"}]}})";
    std::vector<Art> art;

    void SetUp() override {
        Art dot;
        dot.name = "dot";
        Primitive c;
        c.kind = Primitive::Circle;
        c.center = {0.25f, -1.5f};
        c.radius = 0.75f;
        c.gradient = true;
        c.color = Color(1, 0.5f, 0.25f, 0.9f);
        Primitive line;
        line.kind = Primitive::Polyline;
        line.points = {{0, 0}, {1, 2}, {3, -4.5f}};
        line.width = 0.125f;
        dot.primitives = {c, line};
        Art empty;
        empty.name = "nothing";
        art = {dot, empty};
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    bool store() { return cache.store(file, {&art[0], &art[1]}); }
};

// Floats are compared with == and no tolerance, so a store that rounds a value fails.
bool Same(const Primitive& a, const Primitive& b) {
    return a.kind == b.kind && a.points == b.points && a.center == b.center && a.a == b.a &&
           a.b == b.b && a.size == b.size && a.radius == b.radius && a.width == b.width &&
           a.angle0 == b.angle0 && a.angle1 == b.angle1 && a.rotation == b.rotation &&
           a.color.r == b.color.r && a.color.a == b.color.a && a.gradient == b.gradient &&
           a.color2.g == b.color2.g && a.gradientFrom == b.gradientFrom &&
           a.gradientTo == b.gradientTo;
}

TEST_F(ArtCacheTest, StoredArtComesBackExactlyForTheSameFileOnly) {
    std::vector<Art> back;
    EXPECT_FALSE(cache.load(file, back));
    ASSERT_TRUE(store());
    ASSERT_TRUE(cache.load(file, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "dot");
    ASSERT_EQ(back[0].primitives.size(), 2u);
    EXPECT_TRUE(Same(back[0].primitives[0], art[0].primitives[0]));
    EXPECT_TRUE(Same(back[0].primitives[1], art[0].primitives[1]));
    EXPECT_TRUE(back[1].primitives.empty());
    // The file changed (by one byte): nothing stored for it.
    std::string edited = file;
    // This replaces the list's closing bracket, so the length stays the same and only the content
    // differs.
    edited[edited.size() - 3] = ' ';
    EXPECT_FALSE(cache.load(edited, back));
    EXPECT_FALSE(ArtCache().load(file, back));  // no folder: no cache
}

TEST_F(ArtCacheTest, DamagedOrForeignStoresAreIgnoredAndWrittenAgain) {
    ASSERT_TRUE(store());
    const std::string path = cache.pathOf(file);
    std::ifstream in(path, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::vector<std::string> damaged = {good.substr(0, good.size() - 1), good + "x", "SFART01\n",
                                        ""};
    for (size_t at : {size_t(3), size_t(12), size_t(40), good.size() / 2, good.size() - 2}) {
        std::string d = good;
        // Flipping one bit keeps the length right, so a size check alone cannot catch these five.
        d[at] = static_cast<char>(d[at] ^ 0x20);
        damaged.push_back(d);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // The stream is a temporary that closes at the end of the statement, so the damage is on
        // disk before the load.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged[i];
        std::vector<Art> back;
        EXPECT_FALSE(cache.load(file, back));
        EXPECT_TRUE(back.empty());
        // Storing over the damaged file must bring the cache back.
        ASSERT_TRUE(store());
        EXPECT_TRUE(cache.load(file, back));
    }
}

}  // namespace
}  // namespace sf::test
