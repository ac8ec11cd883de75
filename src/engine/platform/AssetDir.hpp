// Where the game's data is: the folder holding project.json.
#pragma once

#include <string>

namespace sf {

// The environment variable naming the data folder (below --assets, above the default).
constexpr const char* kAssetDirVariable = "SF_ASSETS";

struct AssetDirSearch {
    std::string dir;    // found folder
    std::string error;  // why none was found
    int exitCode = 0;   // 2: the folder given by flag or variable is wrong; 3: no data found
    bool found() const { return exitCode == 0; }
};

// `chosen` (the --assets flag) when not empty, else $SF_ASSETS when set; either must hold
// project.json, or the search fails. Otherwise beside the program (SDL_GetBasePath):
// <program dir>/../share/stickfray (an installed game; in the build tree a link to the
// source's assets), then <program dir>/assets (an unpacked folder). Never the working folder.
AssetDirSearch FindAssetDir(const std::string& chosen = {});

}  // namespace sf
