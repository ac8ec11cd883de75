// The settings folder a player names with --data-dir: made when missing, and refused before
// the game starts when nothing can be kept in it (settings would be lost silently otherwise).
#pragma once

#include <string>

namespace app {

// True when `dir` is (or has been made) a folder the game can write in; otherwise fills
// `error` with what is wrong.
bool CheckDataDir(const std::string& dir, std::string& error);

}  // namespace app
