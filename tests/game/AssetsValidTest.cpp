// The shipped data: every scene and template builds, every piece of art and every clip loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RegisterGame.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"

namespace game::test {
namespace {

struct AssetsValid : ::testing::Test {
    std::unique_ptr<sf::AssetLibrary> lib;
    void SetUp() override {
        app::RegisterGameTypes();
        sf::SetLogQuiet(true);
        ASSERT_NO_THROW(lib = std::make_unique<sf::AssetLibrary>(SF_ASSET_DIR));
    }
};

TEST_F(AssetsValid, EverySceneAndTemplateBuilds) {
    std::vector<std::string> scenes = lib->sceneNames();
    for (const char* needed : {"Menu", "duel"})
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), needed), scenes.end()) << needed;
    for (const std::string& s : scenes) {
        try {
            lib->validateScene(s);
        } catch (const sf::AssetError& e) {
            ADD_FAILURE() << "scene " << s << ": " << e.what();
        }
    }
    std::vector<std::string> templates = lib->templateNames();
    EXPECT_FALSE(templates.empty());
    for (const std::string& t : templates) {
        try {
            lib->validateTemplate(t);
        } catch (const sf::AssetError& e) {
            ADD_FAILURE() << "template " << t << ": " << e.what();
        }
    }
}

TEST_F(AssetsValid, EveryArtHasTrianglesAndEveryClipSoundsBounded) {
    namespace fs = std::filesystem;
    int arts = 0;
    for (auto& e : fs::directory_iterator(fs::path(SF_ASSET_DIR) / "art")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        auto j = nlohmann::json::parse(ss.str(), nullptr, true, true);
        for (auto it = j["art"].begin(); it != j["art"].end(); ++it) {
            ++arts;
            sf::ArtPtr a = lib->art(it.key());
            ASSERT_TRUE(a) << it.key();
            EXPECT_FALSE(a->mesh.indices.empty()) << it.key() << " draws nothing";
            EXPECT_EQ(a->mesh.indices.size() % 3, 0u) << it.key();
        }
    }
    EXPECT_GT(arts, 0);

    ASSERT_FALSE(lib->clips().empty());
    for (const auto& c : lib->clips()) {
        std::vector<int16_t> s = c.music ? sf::Synthesize(c.musicClip) : sf::Synthesize(c.synth);
        ASSERT_FALSE(s.empty()) << c.name;
        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 0) << c.name << " is silent";
        EXPECT_EQ(lib->clipId(c.name), static_cast<uint32_t>(&c - &lib->clips()[0] + 1)) << c.name;
    }
}

}  // namespace
}  // namespace game::test
