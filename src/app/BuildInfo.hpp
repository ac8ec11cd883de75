// What the program was built from (written at build time into the program only).
#pragma once

namespace app {
extern const char* const kBuildVersion;
// Abbreviated commit id, "-modified" appended when tracked files differed from it; empty
// when the sources were not a git checkout.
extern const char* const kBuildCommit;
}  // namespace app
