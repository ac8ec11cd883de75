/*
 * Both functions end in the engine's data checker but differ in reach: the command-line check
 * finds the folder itself and prints each problem, while the one at start takes a folder already
 * found and hands back a single message for its caller to print.
 */
#include "app/DataCheckRun.hpp"

#include <cstdio>

#include "engine/assets/DataCheck.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/App.hpp"
#include "engine/platform/AssetDir.hpp"

namespace app {

int RunDataCheck(const Options& o) {
    sf::AssetDirSearch assets = sf::FindAssetDir(o.assetsDir);
    if (!assets.found()) {
        std::fprintf(stderr, "stickfray: %s\n", assets.error.c_str());
        return assets.exitCode;
    }
    sf::SetLogQuiet(true);
    sf::DataCheck check = sf::CheckGameData(assets.dir);
    for (const std::string& p : check.problems)
        std::fprintf(stderr, "stickfray: broken game data: %s\n", p.c_str());
    std::printf("%s: %d scenes and %d templates checked, %zu problem%s\n", assets.dir.c_str(),
                check.scenes, check.templates, check.problems.size(),
                check.problems.size() == 1 ? "" : "s");
    return check.ok() ? 0 : 3;
}

bool DataCheckedAtStart(const std::string& assetDir, std::string& error) {
    std::string why;
    // On success `error` is left untouched, so a caller can go on using the same string.
    if (sf::CheckGameDataOnce(assetDir, sf::UserCacheDir(), why)) return true;
    error = "broken game data: " + why;
    return false;
}

}  // namespace app
