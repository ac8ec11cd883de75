// Art files read once and kept on disk, so a start needs no JSON parse of them: each file's
// art (names and primitives) is stored under a hash of the file's bytes. A stored file is
// used only when it was made from exactly those bytes by this version of the reader and its
// checksum is right; anything else is ignored and written again. Meshes are not stored:
// they are made from the primitives, as for art read from its file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/CacheFolder.hpp"
#include "engine/render/Art.hpp"

namespace sf {

class ArtCache {
  public:
    explicit ArtCache(std::string dir = {}) : folder_(std::move(dir)) {}
    bool enabled() const { return folder_.enabled(); }

    // The art stored for a file with these bytes, in name order; false when there is none
    // usable.
    bool load(const std::string& fileBytes, std::vector<Art>& out) const;
    // Stores it; false (quietly: the cache is only a help) when it cannot.
    bool store(const std::string& fileBytes, const std::vector<const Art*>& art) const;
    std::string pathOf(const std::string& fileBytes) const;

    // The art folder in the user's cache folder (empty when there is none).
    static std::string DefaultDir();

  private:
    static std::string NameOf(const std::string& fileBytes);
    CacheFolder folder_;
};

}  // namespace sf
