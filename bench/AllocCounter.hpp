// Counts heap allocations while switched on, through replaced global operator new / delete
// and the C allocation functions (Box2D and SDL allocate with malloc). Linked only into the
// allocation benchmark: the game keeps the standard allocator.
#pragma once

#include <cstdint>
#include <cstdio>

namespace bench {

class AllocCounter {
  public:
    struct Counts {
        uint64_t news = 0;     // operator new, every form
        uint64_t mallocs = 0;  // malloc, calloc, realloc called directly
        uint64_t bytes = 0;
    };
    // Zeroes the counts (counting stays off); with `keepStacks` the call stack of every
    // allocation counted is kept with a count (distinct stacks, up to a fixed number) for
    // printStacks().
    static void reset(bool keepStacks);
    static void resume();
    static void pause();
    static Counts counts();
    // The distinct call stacks kept, most frequent first, with file and line where known.
    static void printStacks(std::FILE* out, int maxStacks, int maxFrames);
};

}  // namespace bench
