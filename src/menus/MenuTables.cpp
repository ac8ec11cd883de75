/*
 * Maps a body colour index to an entry of a fixed table of 15 colours.
 */
#include "menus/MenuTables.hpp"

#include <array>

namespace game {

sf::Color BodyColor(int index) {
    static const std::array<sf::Color, 15> colors = {{
        {0.4f, 0, 0},
        {1, 0, 0},
        {1, 0.7f, 0},
        {1, 1, 0},
        {0.5f, 1, 0.5f},
        {0, 1, 0},
        {0, 1, 1},
        {0, 0, 1},
        {0.1f, 0.2f, 0.5f},
        {0.5f, 0, 0.5f},
        {1, 0, 1},
        {1, 0.7f, 1},
        {1, 1, 1},
        {0.8f, 0.8f, 0.8f},
        {0, 0, 0},
    }};
    // Checked before the cast, as -1 converted to size_t would become a huge index. Index 15 is
    // already out of range.
    if (index < 0 || index >= static_cast<int>(colors.size())) return sf::Color::White();
    return colors[static_cast<size_t>(index)];
}

}  // namespace game
