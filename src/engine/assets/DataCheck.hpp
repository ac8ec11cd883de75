// Checking a whole data folder before the game uses it: the project, every art, sound,
// scene and template file loads and builds, and a template's references to the scene around
// it name objects some scene has. A broken arena is then found at start, not in a match.
#pragma once

#include <string>
#include <vector>

namespace sf {

struct DataCheck {
    int scenes = 0, templates = 0;
    std::vector<std::string> problems;  // each names the file, the object and the field
    bool ok() const { return problems.empty(); }
};

// Behaviour types must be registered first (the game's, not only the engine's).
DataCheck CheckGameData(const std::string& assetDir);

// CheckGameData on first use: skipped when this very program has already checked these very
// files (same sizes and times; a stamp kept in `cacheDir`, which may be empty). False with the
// first problem (and how many more there are) in `error`.
bool CheckGameDataOnce(const std::string& assetDir, const std::string& cacheDir,
                       std::string& error);

}  // namespace sf
