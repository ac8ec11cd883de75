// Synthesised clips kept on disk between runs, one file per clip, named by a hash of the
// clip's parameters. A file is used only when it holds exactly those parameters and its
// checksum is right; anything else (damaged, cut short, another clip's, another version's) is
// ignored, and the clip made again is written over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/CacheFolder.hpp"

namespace sf {

class ClipCache {
  public:
    explicit ClipCache(std::string dir = {}) : folder_(std::move(dir)) {}
    bool enabled() const { return folder_.enabled(); }
    const std::string& dir() const { return folder_.dir(); }

    // The samples stored for `key`, `frames` of them; false when there is no usable file.
    bool load(const std::string& key, size_t frames, std::vector<int16_t>& out) const;
    // Stores them for `key`; false (quietly: the cache is only a help) when it cannot.
    bool store(const std::string& key, const std::vector<int16_t>& samples) const;
    std::string pathOf(const std::string& key) const;

  private:
    static std::string NameOf(const std::string& key);
    CacheFolder folder_;
};

}  // namespace sf
