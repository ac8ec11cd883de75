// Game controller mappings the player adds: a gamecontrollerdb.txt in the user's data folder,
// in SDL's text format (one controller a line), maps a pad SDL does not know without a new
// build of the game.
#pragma once

#include <cstddef>
#include <string>

namespace sf {

constexpr const char* kControllerMappingsFile = "gamecontrollerdb.txt";
// The community's list of every known pad is well under a megabyte.
constexpr size_t kControllerMappingsMaxBytes = 4u << 20;

struct ControllerMappingsLoad {
    bool present = false;  // the file exists
    int added = 0;         // mappings taken, new or replacing SDL's (other systems skipped)
    int rejected = 0;      // lines for this system (or any) that are not a mapping
    std::string problem;   // why the file was refused or gave nothing; empty when fine
};

// Adds the mappings of `dir`/gamecontrollerdb.txt to SDL when the file is there. Only a regular
// file up to kControllerMappingsMaxBytes of text is read; anything else is refused with a
// message (logged as a warning) and the game runs with SDL's own mappings. Lines that are not
// mappings are reported by number and skipped; the good ones are still used.
ControllerMappingsLoad LoadControllerMappings(const std::string& dir);

}  // namespace sf
