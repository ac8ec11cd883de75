// The computer playing both sides headless, as `stickfray --headless --mode demo` runs it, and
// copies of its physics world for Box2D alone, shared by the benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RawWorld.hpp"
#include "app/Match.hpp"
#include "app/Options.hpp"

namespace bench {

// The command line of a headless demo run (`ticks` <= 0: the default length).
app::Options DemoOptions(int64_t ticks, uint64_t seed = 3);

// A headless demo match on the game's data (null with a message when it cannot start).
std::unique_ptr<app::Match> StartDemo(uint64_t seed = 3);

// Plays a demo match and copies its physics world every `every` ticks, `count` times; each
// copy has been stepped once, so its contacts exist as they do in the game.
// The first copy is taken `every` ticks after tick `from`.
std::vector<std::unique_ptr<RawWorld>> DemoWorldCopies(int every, int count, int64_t from = 0,
                                                       uint64_t seed = 3);

}  // namespace bench
