/*
 * Runs FindAssetDir over a table of flag and variable settings and checks the folder or the error
 * it gives. Each row sets or clears the variable before the search, so no row depends on the one
 * before. A source that is given but wrong ends with exit code 2 and does not fall through to the
 * next.
 */
#include "engine/platform/AssetDir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace sf::test {
namespace {

namespace fs = std::filesystem;

struct DirCase {
    const char* name;
    const char* flag;  // --assets
    const char* env;   // $SF_ASSETS; null: unset
    int exitCode;
    const char* found;  // expected folder; "beside": the program's own
};

TEST(AssetDir, FlagThenVariableThenBesideTheProgram) {
    // Both strings must outlive the table, whose rows keep pointers into them.
    const std::string data = SF_ASSET_DIR, none = fs::temp_directory_path().string();
    const std::vector<DirCase> cases = {
        {"flag", data.c_str(), nullptr, 0, data.c_str()},
        {"flag over a wrong variable", data.c_str(), none.c_str(), 0, data.c_str()},
        {"wrong flag", none.c_str(), data.c_str(), 2, ""},
        {"variable", "", data.c_str(), 0, data.c_str()},
        {"wrong variable", "", none.c_str(), 2, ""},
        {"empty variable", "", "", 0, "beside"},
        {"nothing given", "", nullptr, 0, "beside"},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env)
            setenv(kAssetDirVariable, c.env, 1);
        else
            unsetenv(kAssetDirVariable);
        AssetDirSearch s = FindAssetDir(c.flag);
        EXPECT_EQ(s.exitCode, c.exitCode) << s.error;
        if (c.exitCode != 0) {
            EXPECT_NE(s.error.find(none), std::string::npos) << s.error;
            continue;
        }
        if (std::string(c.found) == "beside") {
            // Programs in the build tree find the data where an installed one would.
            EXPECT_EQ(fs::path(s.dir).filename(), "stickfray");
            EXPECT_EQ(fs::path(s.dir).parent_path().filename(), "share");
            // Compares the folders on disk, so a different spelling of the path still matches.
            EXPECT_TRUE(fs::equivalent(s.dir, data));
        } else {
            EXPECT_EQ(s.dir, c.found);
        }
    }
    // The variable belongs to the whole process and would otherwise reach later tests.
    unsetenv(kAssetDirVariable);
}

}  // namespace
}  // namespace sf::test
