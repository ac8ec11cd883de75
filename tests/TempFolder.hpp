// A temporary folder of the test's own, made with mkdtemp: two test runs at once (two
// checkouts, two ctest runs, the same test twice) never share a folder or delete each other's
// files. Removed with everything in it when the folder goes out of scope.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace sf::test {

struct TempFolder {
    std::filesystem::path path;

    // `tag` names the folder, to tell them apart when one is left behind by a crash.
    explicit TempFolder(const std::string& tag = "test") {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / ("stickfray-" + tag + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data()))
            path = tmpl;
        else
            ADD_FAILURE() << "cannot make a temporary folder from " << tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // A path inside the folder.
    std::string file(const std::string& name) const { return (path / name).string(); }
};

}  // namespace sf::test
