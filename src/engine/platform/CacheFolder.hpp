// A folder of files the program can always make again (synthesised sounds, read art). A
// file there is only a help: reading one that is missing, odd or too large, or failing to
// write one, is quiet, and the caller makes the thing anew. Files are read and written the
// engine's one way (a regular file under a size cap; a temporary file renamed over the old
// one, so a crash never leaves half a file under the real name), without syncing each to
// the disk: a file lost in a power cut is only made again.
#pragma once

#include <cstddef>
#include <string>

namespace sf {

class CacheFolder {
  public:
    explicit CacheFolder(std::string dir = {}) : dir_(std::move(dir)) {}
    bool enabled() const { return !dir_.empty(); }
    const std::string& dir() const { return dir_; }

    std::string pathOf(const std::string& name) const;
    // The whole file `name`; false when there is none usable or it is over `maxBytes`.
    bool read(const std::string& name, size_t maxBytes, std::string& bytes) const;
    // Stores `bytes` as `name`, making the folder first; false when it cannot.
    bool write(const std::string& name, const std::string& bytes) const;

    // The user's cache folder for the game ($XDG_CACHE_HOME/stickfray, ~/.cache/stickfray,
    // the platform's own on macOS and Windows); empty when there is none.
    static std::string UserDir();

  private:
    std::string dir_;
};

}  // namespace sf
