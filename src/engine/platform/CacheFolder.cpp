/*
 * Keeps cache files under one folder, with the reading and writing left to the shared file
 * functions. An empty folder name turns the cache off: read() and write() then return false
 * without touching the disk.
 */
#include "engine/platform/CacheFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/Files.hpp"

namespace sf {

namespace fs = std::filesystem;

std::string CacheFolder::pathOf(const std::string& name) const {
    // `name` has to be relative, since joining an absolute path would replace dir_.
    return (fs::path(dir_) / name).string();
}

bool CacheFolder::read(const std::string& name, size_t maxBytes, std::string& bytes) const {
    std::string why;
    // The reason for a failure is dropped, because every failure means the same to the caller:
    // make the thing again.
    return enabled() && ReadOutsideFile(pathOf(name), maxBytes, bytes, why) == FileRead::Done;
}

bool CacheFolder::write(const std::string& name, const std::string& bytes) const {
    if (!enabled()) return false;
    std::error_code ec;
    // The error is not looked at: if the folder could not be made, the write below fails and
    // reports it.
    fs::create_directories(dir_, ec);
    std::string error;
    return WriteFileAtomically(pathOf(name), bytes, error, FileSync::None);
}

std::string CacheFolder::UserDir() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v && *v ? v : "";
    };
    // Only absolute folders: a relative one would move with the working folder.
    auto absolute = [&](const char* name) {
        std::string v = env(name);
        // An unset variable arrives as an empty path, which is not absolute, so it needs no test
        // of its own.
        return fs::path(v).is_absolute() ? v : std::string();
    };
#if defined(_WIN32)
    std::string base = absolute("LOCALAPPDATA");
    return base.empty() ? "" : (fs::path(base) / "Stickfray" / "Cache").string();
#elif defined(__APPLE__)
    std::string home = absolute("HOME");
    return home.empty() ? "" : (fs::path(home) / "Library" / "Caches" / "Stickfray").string();
#else
    // A relative XDG_CACHE_HOME is passed over and HOME is tried next.
    std::string xdg = absolute("XDG_CACHE_HOME");
    if (!xdg.empty()) return (fs::path(xdg) / "stickfray").string();
    std::string home = absolute("HOME");
    return home.empty() ? "" : (fs::path(home) / ".cache" / "stickfray").string();
#endif
}

}  // namespace sf
