// How the survival scores are written: whole numbers without decimals, anything else as it is.
#pragma once

#include <cmath>
#include <sstream>
#include <string>

namespace game {

inline std::string ScoreText(float v) {
    std::ostringstream s;
    if (v == std::floor(v) && std::fabs(v) < 1e9f)
        s << static_cast<long long>(v);
    else
        s << v;
    return s.str();
}

}  // namespace game
