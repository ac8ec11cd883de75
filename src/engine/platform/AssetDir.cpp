/*
 * Finds the data folder by trying sources in a fixed order and reports the outcome in one struct.
 * A folder named by flag or variable settles the search either way; the two places near the
 * program are tried only when neither is given.
 */
#include "engine/platform/AssetDir.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace sf {

namespace fs = std::filesystem;

namespace {

bool HoldsData(const fs::path& dir) {
    // The error code overload makes an unreadable or missing path count as false instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / "project.json", ec);
}

std::string ProgramDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir = base;
    SDL_free(base);
    return dir;
}

}  // namespace

AssetDirSearch FindAssetDir(const std::string& chosen) {
    AssetDirSearch s;
    // Fills in the result for a folder the user named. A wrong one ends the search with code 2, so
    // a mistyped path is not hidden by data found elsewhere.
    auto given = [&](const std::string& dir, const std::string& what) {
        if (HoldsData(dir)) {
            s.dir = dir;
        } else {
            s.error = what + " names '" + dir + "', which holds no game data (no project.json)";
            s.exitCode = 2;
        }
        return s;
    };
    if (!chosen.empty()) return given(chosen, "--assets");
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv(kAssetDirVariable); env && *env)
        return given(env, std::string("$") + kAssetDirVariable);

    std::string program = ProgramDir();
    if (program.empty()) {
        s.error = std::string("cannot tell where the program is (") + SDL_GetError() +
                  "); give the game's data folder with --assets DIR";
        s.exitCode = 3;
        return s;
    }
    fs::path base(program);
    // Normalised as text, without looking at the disk: a program in /opt/g/bin/ gives
    // /opt/g/share/stickfray and /opt/g/bin/assets.
    std::vector<fs::path> tried = {(base / ".." / "share" / "stickfray").lexically_normal(),
                                   (base / "assets").lexically_normal()};
    for (const fs::path& dir : tried)
        if (HoldsData(dir)) {
            s.dir = dir.string();
            return s;
        }
    s.error = "cannot find the game's data (looked in " + tried[0].string() + " and " +
              tried[1].string() + "); give its folder with --assets DIR or $" + kAssetDirVariable;
    s.exitCode = 3;
    return s;
}

}  // namespace sf
