#include "app/DataDir.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {

bool CheckDataDir(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(dir);
    if (!fs::exists(path, ec)) {
        fs::create_directories(path, ec);
        if (ec) {
            error = "--data-dir: cannot make the folder '" + dir + "' (" + ec.message() + ")";
            return false;
        }
    }
    if (!fs::is_directory(path, ec)) {
        error = "--data-dir: '" + dir + "' is not a folder";
        return false;
    }
    // Writing is what the settings need: try it (permission bits alone do not say, for
    // example on a read-only mount).
    std::string probe = (path / ".stickfray-write-XXXXXX").string();
    int fd = mkstemp(probe.data());
    if (fd < 0) {
        error =
            "--data-dir: cannot write in the folder '" + dir + "' (" + std::strerror(errno) + ")";
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

}  // namespace app
