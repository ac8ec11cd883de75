/*
 * Starts the computer-vs-computer match through the same option parsing as the command line, and
 * plays it forward to take copies of its physics world for measuring Box2D alone.
 */
#include "DemoRig.hpp"

#include <cstdio>

#include "app/RegisterGame.hpp"

namespace bench {

app::Options DemoOptions(int64_t ticks, uint64_t seed) {
    std::string error;
    std::vector<std::string> args = {"--headless", "--mode", "demo", "--seed",
                                     std::to_string(seed)};
    if (ticks > 0) args.insert(args.end(), {"--ticks", std::to_string(ticks)});
    auto o = app::ParseOptions(args, error);
    if (!o) std::fprintf(stderr, "bench: %s\n", error.c_str());
    // Rejected arguments are reported on stderr and default options returned, so the caller gets
    // no other sign of it.
    return o ? *o : app::Options{};
}

std::unique_ptr<app::Match> StartDemo(uint64_t seed) {
    app::RegisterGameTypes();
    std::string error;
    int code = 0;
    app::Match::Platform platform;
    platform.assetDir = SF_ASSET_DIR;
    auto match = app::Match::Start(app::ConfigFromOptions(DemoOptions(0, seed)),
                                   std::move(platform), error, code);
    if (!match) {
        std::fprintf(stderr, "bench: no demo match: %s\n", error.c_str());
        return match;
    }
    match->world().setDrawsFrames(false);  // as a headless run without a picture
    return match;
}

std::vector<std::unique_ptr<RawWorld>> DemoWorldCopies(int every, int count, int64_t from,
                                                       uint64_t seed) {
    std::vector<std::unique_ptr<RawWorld>> copies;
    auto match = StartDemo(seed);
    // Without a match the result is an empty vector, so callers must not count on `count` copies.
    if (!match) return copies;
    sf::World& w = match->world();
    while (w.clock().tickCount < from)
        match->frame();
    for (int c = 0; c < count; ++c) {
        // Counted from the tick actually reached: with `from` 1000 and `every` 20, the first copy
        // waits for tick 1020 when play stopped exactly at 1000.
        int64_t until = w.clock().tickCount + every;
        while (w.clock().tickCount < until)
            match->frame();
        copies.push_back(std::make_unique<RawWorld>(match->engine().physics()));
        copies.back()->step();
    }
    return copies;
}

}  // namespace bench
