// Synthesised clips kept on disk between runs, one file per clip, named by a hash of the
// clip's parameters. A file is used only when it holds exactly those parameters and its
// checksum is right; anything else (damaged, cut short, another clip's, another version's) is
// ignored, and the clip made again is written over it. Writes go through a temporary file,
// so a crash never leaves half a clip under the real name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sf {

class ClipCache {
  public:
    explicit ClipCache(std::string dir = {}) : dir_(std::move(dir)) {}
    bool enabled() const { return !dir_.empty(); }
    const std::string& dir() const { return dir_; }

    // The samples stored for `key`, `frames` of them; false when there is no usable file.
    bool load(const std::string& key, size_t frames, std::vector<int16_t>& out) const;
    // Stores them for `key`; false (quietly: the cache is only a help) when it cannot.
    bool store(const std::string& key, const std::vector<int16_t>& samples) const;
    std::string pathOf(const std::string& key) const;

    // The user's cache folder for the game ($XDG_CACHE_HOME/stickfray, ~/.cache/stickfray,
    // the platform's own on macOS and Windows); empty when there is none.
    static std::string DefaultDir();

  private:
    std::string dir_;
};

}  // namespace sf
