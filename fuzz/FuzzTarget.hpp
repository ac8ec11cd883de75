// One fuzz target: the function libFuzzer calls with each input. The same file is linked
// with libFuzzer (the fuzz preset, clang) or with CorpusMain.cpp, a plain driver that feeds it
// the checked-in corpus as an ordinary test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A property that must hold for every input: a broken one is a finding, like a crash.
inline void Require(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace fuzz
