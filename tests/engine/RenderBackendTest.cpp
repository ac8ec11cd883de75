/*
 * Draws hand-built lists through the SDL back end into an offscreen target and checks the pixels
 * read back, the texture handles and the log. A list is filled by begin, then vertices, then
 * indices; draw renders it and readPixels copies the result out. draw also marks the end of a
 * frame for the text cache, which the cache test relies on.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/SdlRenderBackend.hpp"

namespace sf::test {
namespace {

// Each test gets its own 8 by 4 back end, small enough to name single pixels.
struct RenderBackendTest : ::testing::Test {
    std::unique_ptr<SdlRenderBackend> be = SdlRenderBackend::CreateOffscreen(8, 4);
    std::vector<std::string> log;
    // A fatal failure here keeps the test body from running with a null back end.
    void SetUp() override { ASSERT_TRUE(be); }
    // Runs even when an ASSERT ends a test early, so the capture is gone before log is destroyed.
    void TearDown() override { SetLogCapture(nullptr); }
};

TEST_F(RenderBackendTest, DrawsBatchesAndReadsRgbaRowsTopFirst) {
    EXPECT_EQ(be->outputSize(), Vec2(8, 4));
    uint32_t tex = be->createTexture(1, 1);
    ASSERT_NE(tex, 0u);
    be->updateTexture(tex, {PackRgba8(Color(0, 1, 0, 1))}, 1, 1);

    DrawList list;
    list.clearColor = Color(1, 0.5f, 0, 1);
    // Top row: a red untextured quad; bottom row: the green texture.
    int v = list.begin(0);
    list.vertex(0, 0, Color(1, 0, 0, 1));
    list.vertex(8, 0, Color(1, 0, 0, 1));
    list.vertex(8, 1, Color(1, 0, 0, 1));
    list.vertex(0, 1, Color(1, 0, 0, 1));
    // Indices count over the whole list, so corners are given relative to v, which begin returned
    // for this batch.
    list.quad(v, v + 1, v + 2, v + 3);
    v = list.begin(tex);
    // White vertices leave the texel colour as it is, and with a single texel all the coordinates
    // give green.
    list.vertex(0, 3, Color::White(), 0, 0);
    list.vertex(8, 3, Color::White(), 1, 0);
    list.vertex(8, 4, Color::White(), 1, 1);
    list.vertex(0, 4, Color::White(), 0, 1);
    list.quad(v, v + 1, v + 2, v + 3);
    ASSERT_EQ(list.batches.size(), 2u);
    be->draw(list);
    be->present();

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(be->readPixels(px, w, h));
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 4);
    auto pixel = [&](int x, int y) {
        // Four bytes a pixel and 8 pixels a row: pixel (3, 1) starts at byte (8 + 3) * 4 = 44.
        const uint8_t* p = &px[(static_cast<size_t>(y) * 8 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(3, 0), (std::vector<int>{255, 0, 0, 255}));
    // Row 1 is covered by neither quad, so it shows the clear colour; 0.5 * 255 = 127.5 comes out
    // as 128.
    EXPECT_EQ(pixel(3, 1), (std::vector<int>{255, 128, 0, 255}));
    EXPECT_EQ(pixel(3, 3), (std::vector<int>{0, 255, 0, 255}));

    be->destroyTexture(tex);
    be->draw(list);  // the freed texture's batch is skipped
    ASSERT_TRUE(be->readPixels(px, w, h));
    EXPECT_EQ(pixel(3, 3), (std::vector<int>{255, 128, 0, 255}));
}

// The opaque flag may change how a batch is filled but not the picture. The same list is drawn
// with the flag and without it, and the two images must match byte for byte.
TEST(RenderBackendOpaqueTest, OpaqueBatchesDrawWhatBlendingThemWould) {
    auto be = SdlRenderBackend::CreateOffscreen(160, 90);
    ASSERT_TRUE(be);
    // A large band shaded top to bottom (filled as rows), a small triangle and a large one
    // shaded sideways (both left to SDL), then a translucent quad over them all.
    DrawList list;
    list.clearColor = Color(0.1f, 0.1f, 0.3f, 1);
    int v = list.begin(0, true);
    // The band runs past both sides of the 160 pixel frame and ends on half a pixel, so clipping
    // and edge rounding have to agree too.
    list.vertex(-30, 5, Color(0.9f, 0.4f, 0.2f, 1));
    list.vertex(190, 5, Color(0.9f, 0.4f, 0.2f, 1));
    list.vertex(190, 80.5f, Color(0.2f, 0.3f, 0.1f, 1));
    list.vertex(-30, 80.5f, Color(0.2f, 0.3f, 0.1f, 1));
    list.quad(v, v + 1, v + 2, v + 3);
    v = list.begin(0, true);
    list.vertex(10, 10, Color(0, 1, 0, 1));
    list.vertex(30, 12, Color(0, 1, 0, 1));
    list.vertex(20, 30, Color(0, 0, 1, 1));
    list.vertex(40, 20, Color(1, 1, 1, 1));
    list.vertex(150, 20, Color(0, 0, 0, 1));
    list.vertex(100, 88, Color(1, 0, 0, 1));
    for (int i = 0; i < 6; ++i)
        list.index(v + i);
    v = list.begin(0);
    list.vertex(50, 0, Color(1, 1, 1, 0.5f));
    list.vertex(120, 0, Color(1, 1, 1, 0.5f));
    list.vertex(120, 60, Color(1, 1, 1, 0));
    list.vertex(50, 60, Color(1, 1, 1, 0));
    list.quad(v, v + 1, v + 2, v + 3);
    // Three begins give two batches: the second has the same texture and flag as the first, so its
    // triangles join it.
    ASSERT_EQ(list.batches.size(), 2u);
    ASSERT_TRUE(list.batches[0].opaque);

    std::vector<uint8_t> opaque, blended;
    int w = 0, h = 0;
    be->draw(list);
    ASSERT_TRUE(be->readPixels(opaque, w, h));
    for (DrawBatch& b : list.batches)
        b.opaque = false;
    be->draw(list);
    ASSERT_TRUE(be->readPixels(blended, w, h));
    int differing = 0;
    // Steps by whole pixels, so the count reported on failure is of pixels and not of bytes.
    for (size_t i = 0; i < opaque.size(); i += 4)
        differing += std::memcmp(&opaque[i], &blended[i], 4) != 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderBackendTest, BadTextureRequestsAreRefusedWithAMessage) {
    SetLogCapture(&log);
    EXPECT_EQ(be->createTexture(0, 4), 0u);
    EXPECT_EQ(be->createTexture(4, 100000), 0u);
    uint32_t tex = be->createTexture(2, 2);
    // Three values cannot fill 2 by 2. The next call has enough data but a size that differs from
    // the texture's.
    be->updateTexture(tex, std::vector<uint32_t>(3), 2, 2);
    be->updateTexture(tex, std::vector<uint32_t>(4), 2, 1);
    // One message for each of the four refused calls; the valid createTexture between them adds
    // none.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(SdlRenderBackend::CreateOffscreen(-1, 10), nullptr);
}

TEST_F(RenderBackendTest, TextIsCachedAndTheCacheStaysBounded) {
    if (!be->hasFont()) GTEST_SKIP() << "no font on this machine";
    TextImage a = be->text("Round 1", 20, true);
    ASSERT_NE(a.texture, 0u);
    EXPECT_GT(a.width, a.height);
    EXPECT_NEAR(a.height, 20, 2);
    // A repeated request returns the same texture. The string, the size and the last argument are
    // all part of the key, as the next checks show.
    EXPECT_EQ(be->text("Round 1", 20, true).texture, a.texture);
    EXPECT_NE(be->text("Round 1", 20, false).texture, a.texture);
    EXPECT_NE(be->text("Round 1", 30, true).texture, a.texture);
    EXPECT_GT(be->text("Round 1", 30, true).height, a.height);

    DrawList empty;
    const size_t n = SdlRenderBackend::kTextCacheSize;
    // Asks for 40 more strings than the cache holds, each in its own frame, so older ones can be
    // dropped along the way.
    for (size_t i = 0; i < n + 40; ++i) {
        be->text("label " + std::to_string(i), 12, false);
        be->draw(empty);  // one string a frame
    }
    EXPECT_EQ(be->cachedTextCount(), n);
    // Strings asked for in the frame being built outlive the bound until it is drawn.
    std::vector<uint32_t> frame;
    for (size_t i = 0; i < n + 10; ++i)
        frame.push_back(be->text("same frame " + std::to_string(i), 12, false).texture);
    // Exactly n + 10 means the labels from earlier frames have all made room, while the strings of
    // this frame exceed the bound together.
    EXPECT_EQ(be->cachedTextCount(), n + 10);
    EXPECT_EQ(be->text("same frame 0", 12, false).texture, frame[0]);
    be->draw(empty);
    // The draw released the frame's strings, so this request can trim the cache back to n, itself
    // included.
    be->text("next frame", 12, false);
    EXPECT_EQ(be->cachedTextCount(), n);
    EXPECT_EQ(be->text("", 12, false).texture, 0u);
}

}  // namespace
}  // namespace sf::test
