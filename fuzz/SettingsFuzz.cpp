// The settings file's parser: any text is values or a reason, never a crash or a hang.
#include "FuzzTarget.hpp"
#include "engine/platform/Settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::SettingsValues v;
    std::string problem = sf::ParseSettingsText(fuzz::Text(data, size), v);
    // A refused file gives nothing at all; an accepted one holds each key once.
    if (!problem.empty()) fuzz::Require(v.ints.empty() && v.floats.empty() && v.strings.empty());
    for (const auto& [k, i] : v.ints)
        fuzz::Require(!v.floats.count(k) && !v.strings.count(k));
    return 0;
}
