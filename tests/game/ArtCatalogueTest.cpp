// The pictures and sounds the menu and the match refer to by name: each exists, fits the
// size it is drawn at, and the sounds are of the length they are played for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/core/Log.hpp"

namespace game::test {
namespace {

const sf::AssetLibrary& Library() {
    static const sf::AssetLibrary lib = [] {
        sf::SetLogQuiet(true);
        return sf::AssetLibrary(SF_ASSET_DIR);
    }();
    return lib;
}

std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

struct Size {
    float w, h;
};
Size SizeOf(const sf::Art& a) {
    return {a.mesh.boundsMax.x - a.mesh.boundsMin.x, a.mesh.boundsMax.y - a.mesh.boundsMin.y};
}
sf::Vec2 CentreOf(const sf::Art& a) {
    return (a.mesh.boundsMin + a.mesh.boundsMax) * 0.5f;
}

// Pictures drawn centred on their origin at a given size: each must exist, be centred and
// come close to that size without going past it.
TEST(ArtCatalogue, MenuPicturesExistCentredAtTheirSize) {
    struct Group {
        std::vector<std::string> names;
        Size max;     // drawn at about this size
        float least;  // the larger side reaches at least this share of it
    };
    std::vector<std::string> weapons = Numbered("weapon_", 1, 32);
    weapons.push_back("weapon_random");
    std::vector<std::string> arenas = Numbered("arena_", 0, 41);
    for (const char* n : {"arena_survival_1", "arena_survival_2", "arena_locked"})
        arenas.push_back(n);
    std::vector<std::string> icons = {"icon_lock",
                                      "icon_heart_on",
                                      "icon_heart_off",
                                      "icon_same_random_on",
                                      "icon_same_random_off",
                                      "icon_left_hand_on",
                                      "icon_left_hand_off",
                                      "icon_music_on",
                                      "icon_music_off",
                                      "icon_effects_on",
                                      "icon_effects_off",
                                      "icon_outline",
                                      "icon_arrow_left",
                                      "icon_arrow_right",
                                      "icon_home",
                                      "icon_options",
                                      "icon_return",
                                      "icon_quit",
                                      "icon_pause",
                                      "icon_play",
                                      "icon_video",
                                      "icon_cpu",
                                      "icon_gravity",
                                      "icon_damage",
                                      "icon_shield"};
    const Group groups[] = {
        {weapons, {2.45f, 2.45f}, 0.85f},
        {arenas, {4.1f, 2.5f}, 0.95f},
        {icons, {1.3f, 1.3f}, 0.75f},
        {{"button_wide"}, {1.05f, 1.05f}, 0.9f},
        {{"preview_fighter", "preview_fighter_outline"}, {1.5f, 3.15f}, 0.9f},
        {{"title_logo"}, {10.2f, 2.7f}, 0.9f},
    };
    for (const Group& g : groups)
        for (const std::string& n : g.names) {
            sf::ArtPtr a = Library().art(n);
            ASSERT_NE(a, nullptr) << n;
            Size s = SizeOf(*a);
            sf::Vec2 c = CentreOf(*a);
            EXPECT_LE(s.w, g.max.w) << n;
            EXPECT_LE(s.h, g.max.h) << n;
            EXPECT_GE(std::max(s.w / g.max.w, s.h / g.max.h), g.least) << n << " is too small";
            EXPECT_LT(std::fabs(c.x), 0.1f * g.max.w) << n << " is off centre";
            EXPECT_LT(std::fabs(c.y), 0.1f * g.max.h) << n << " is off centre";
        }
    // The outline lies over the body preview.
    Size body = SizeOf(*Library().art("preview_fighter"));
    Size outline = SizeOf(*Library().art("preview_fighter_outline"));
    EXPECT_NEAR(outline.h, body.h, 0.15f);
    EXPECT_NEAR(outline.w, body.w, 0.15f);
}

// Accessories sit on a head of radius 0.62 at the origin: each touches the head (a halo
// hovers just above it) and stays within a fighter's reach of it.
TEST(ArtCatalogue, AccessoriesAreWornOnTheHead) {
    for (const std::string& n : Numbered("accessory_", 0, 29)) {
        sf::ArtPtr a = Library().art(n);
        ASSERT_NE(a, nullptr) << n;
        const sf::Mesh& m = a->mesh;
        EXPECT_LT(m.boundsMin.y, 0.85f) << n << " floats above the head";
        EXPECT_GT(m.boundsMax.y, -0.62f) << n;
        EXPECT_LT(m.boundsMin.x, 0.62f) << n;
        EXPECT_GT(m.boundsMax.x, -0.62f) << n;
        EXPECT_GE(m.boundsMin.x, -1.3f) << n;
        EXPECT_LE(m.boundsMax.x, 1.3f) << n;
        EXPECT_GE(m.boundsMin.y, -1.0f) << n;
        EXPECT_LE(m.boundsMax.y, 2.0f) << n;
    }
}

// Accessory 1 is tinted with the body colour, so it is drawn in greys only.
TEST(ArtCatalogue, BodyColouredAccessoryHasNoColourOfItsOwn) {
    sf::ArtPtr a = Library().art("accessory_1");
    ASSERT_NE(a, nullptr);
    for (const sf::ArtVertex& v : a->mesh.vertices) {
        float hi = std::max({v.color.r, v.color.g, v.color.b});
        float lo = std::min({v.color.r, v.color.g, v.color.b});
        EXPECT_LT(hi - lo, 0.03f);
        EXPECT_GT(lo, 0.45f);  // light: the tint stays close to the body colour
    }
}

TEST(ArtCatalogue, InterfaceSoundsAndMusicLastAsLongAsTheyAreUsed) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    } cases[] = {
        {"click", 0.02f, 0.15f}, {"press", 0.05f, 0.4f},      {"wrong", 0.1f, 0.6f},
        {"award", 0.3f, 1.5f},   {"music_match_intro", 2, 6}, {"music_menu", 15, 40},
        {"music_match", 15, 40},
    };
    for (const Case& c : cases) {
        const sf::AssetLibrary::ClipDef* def = nullptr;
        for (const auto& d : Library().clips())
            if (d.name == c.name) def = &d;
        ASSERT_NE(def, nullptr) << c.name;
        std::vector<int16_t> s =
            def->music ? sf::Synthesize(def->musicClip) : sf::Synthesize(def->synth);
        float seconds = static_cast<float>(s.size()) / sf::kSampleRate;
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
        // Mixed with headroom: the synthesiser's limiter is a safety net, not the mix.
        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 0.95 * 32767) << c.name << " is mixed too hot";
        EXPECT_GT(peak, 0.3 * 32767) << c.name << " is nearly silent";
    }
}

}  // namespace
}  // namespace game::test
