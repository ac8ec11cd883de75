// stickfray_icon: draws a piece of the game's art as square PNG pictures, with the game's own
// renderer (the program's icons are made this way at build time).
//
//   stickfray_icon --assets DIR --art NAME SIZE=FILE.png [SIZE=FILE.png ...]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/render/ArtPicture.hpp"
#include "engine/render/DrawList.hpp"

namespace {

// Reads the options into an asset folder, an art name and a list of sizes with their files, then
// loads the art once and draws and writes one picture per entry, in the order given. Bad arguments
// end with 2 before any asset is opened, a library error or unknown art with 3, and a failed
// drawing or write with 1, leaving the pictures already written in place.
int Usage() {
    std::fprintf(stderr, "usage: stickfray_icon --assets DIR --art NAME SIZE=FILE.png ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, artName;
    std::vector<std::pair<int, std::string>> outputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--assets" || a == "--art") && i + 1 < argc) {
            (a == "--assets" ? assets : artName) = argv[++i];
            continue;
        }
        size_t eq = a.find('=');
        char* end = nullptr;
        long size = eq == std::string::npos ? 0 : std::strtol(a.c_str(), &end, 10);
        // The number must end exactly at the first '=', so "64x=a.png" is refused, and "=a.png"
        // fails because its size is 0. Later '=' signs belong to the file name. An option given
        // last without its value has no '=' and ends here too.
        if (eq == std::string::npos || end != a.c_str() + eq || size < 4 || size > 4096 ||
            eq + 1 == a.size())
            return Usage();
        outputs.emplace_back(static_cast<int>(size), a.substr(eq + 1));
    }
    if (assets.empty() || artName.empty() || outputs.empty()) return Usage();
    try {
        sf::AssetLibrary lib(assets);
        sf::ArtPtr art = lib.art(artName);
        if (!art) {
            std::fprintf(stderr, "stickfray_icon: no art named \"%s\" in %s\n", artName.c_str(),
                         assets.c_str());
            return 3;
        }
        for (const auto& [size, file] : outputs) {
            std::vector<uint8_t> rgba;
            std::string error;
            if (!sf::DrawArtPicture(*art, size, rgba, &error) ||
                !sf::WritePng(file, rgba, size, size, &error)) {
                std::fprintf(stderr, "stickfray_icon: %s\n", error.c_str());
                return 1;
            }
        }
    } catch (const sf::AssetError& e) {
        std::fprintf(stderr, "stickfray_icon: %s\n", e.what());
        return 3;
    }
    return 0;
}
