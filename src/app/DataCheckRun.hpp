// The data check from the command line, and at the start of every run.
#pragma once

#include <string>

#include "app/Options.hpp"

namespace app {

// stickfray --check-data [DIR]: every problem of the data folder on stderr, a summary on
// stdout; 0 when the data are sound, 3 when not, 2 when there is no data folder.
int RunDataCheck(const Options& o);

// At start: the data check unless this program already checked these files (a stamp in the
// user's cache folder). False with the message and the exit code (3) to end with.
bool DataCheckedAtStart(const std::string& assetDir, std::string& error);

}  // namespace app
