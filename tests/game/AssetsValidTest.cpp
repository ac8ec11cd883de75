// The shipped data: every scene and template builds, every piece of art and every clip loads;
// and the data check that the start and --check-data run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "AppRun.hpp"
#include "MenuFixture.hpp"
#include "app/RegisterGame.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/DataCheck.hpp"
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
    // What --check-data and the start run: every scene and template, and the references of
    // templates into the scenes they are placed in.
    sf::DataCheck check = sf::CheckGameData(SF_ASSET_DIR);
    EXPECT_EQ(check.scenes, static_cast<int>(scenes.size()));
    EXPECT_EQ(check.templates, static_cast<int>(lib->templateNames().size()));
    for (const std::string& p : check.problems)
        ADD_FAILURE() << p;
}

// A copy of the shipped data with one file edited.
struct DataCopy {
    TempDir dir{"data"};
    DataCopy() {
        app::RegisterGameTypes();
        sf::SetLogQuiet(true);
        std::filesystem::copy(SF_ASSET_DIR, dir.path / "assets",
                              std::filesystem::copy_options::recursive);
    }
    std::string root() const { return (dir.path / "assets").string(); }
    void edit(const std::string& rel, const std::string& from, const std::string& to) {
        std::filesystem::path p = dir.path / "assets" / rel;
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << rel << " has no " << from;
        text.replace(at, from.size(), to);
        std::ofstream(p, std::ios::trunc) << text;
    }
};

TEST(DataCheck, ABrokenArenaFailsAtStartNamingFileObjectAndField) {
    DataCopy copy;
    copy.edit("templates/arena_pit.json", "\"friction\": 0.8", "\"friction\": \"rough\"");
    sf::DataCheck check = sf::CheckGameData(copy.root());
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_NE(check.problems[0].find("templates/arena_pit.json: object 'Arena/Sol gauche', field "
                                     "'colliders[0].friction'"),
              std::string::npos)
        << check.problems[0];
    // A run on it stops before the first frame, whichever arena it was going to play.
    for (auto args : {std::vector<std::string>{"--ticks", "1"},
                      std::vector<std::string>{"--ticks", "1", "--arena", "0"}}) {
        args.insert(args.begin(), {"--headless", "--assets", copy.root()});
        EXPECT_EQ(RunApp(args).code, 3);
    }
}

TEST(DataCheck, AReferenceIntoTheSceneMustNameAnObjectOfSomeScene) {
    DataCopy copy;
    // Survival opponents are placed only during play: no scene build would see this.
    copy.edit("templates/survival_opponent.json", "\"@Corps\"", "\"@Corpse\"");
    sf::DataCheck check = sf::CheckGameData(copy.root());
    ASSERT_EQ(check.problems.size(), 1u);
    // (named where the parameter is used: the fighter template the opponent is made of)
    EXPECT_NE(check.problems[0].find("object 'Ennemi/bout Ai'"), std::string::npos)
        << check.problems[0];
    EXPECT_NE(check.problems[0].find("'@Corpse' names no object of any scene"), std::string::npos)
        << check.problems[0];
}

TEST(DataCheck, ACatalogueNumberBeyondTheWorldIsRefusedBeforeItIsNarrowed) {
    DataCopy copy;
    // 1e39 fits a double but becomes infinity as a float.
    copy.edit("templates/catalogue_arenas.json", "[\"move\", 2, 0, 20, 0]",
              "[\"move\", 2, 0, 1e39, 0]");
    sf::DataCheck check = sf::CheckGameData(copy.root());
    ASSERT_EQ(check.problems.size(), 1u);
    EXPECT_NE(check.problems[0].find("catalogue_arenas.json"), std::string::npos)
        << check.problems[0];
    EXPECT_NE(check.problems[0].find("number out of range"), std::string::npos)
        << check.problems[0];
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
