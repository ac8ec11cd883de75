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
    if (index < 0 || index >= static_cast<int>(colors.size())) return sf::Color::White();
    return colors[static_cast<size_t>(index)];
}

WeaponLabel WeaponLabelOf(int weapon) {
    static const std::array<WeaponLabel, 33> labels = {{
        {"Random", 29},     {"Sword", 29},         {"Hammer", 29},       {"Grapple", 29},
        {"Gun", 29},        {"Scepter", 29},       {"Flail", 29},        {"Bow", 29},
        {"Boomerang", 23},  {"Boxing Gloves", 17}, {"Ice cream", 24},    {"Boot", 29},
        {"Dagger", 29},     {"Guitar", 29},        {"Katana", 29},       {"Bomb", 29},
        {"Portal Gun", 23}, {"scythe", 29},        {"Circular Saw", 20}, {"Axe", 29},
        {"Lance", 29},      {"Sniper", 29},        {"Shield", 29},       {"Gauntlet", 28},
        {"Spear", 29},      {"Laser Sword", 20},   {"Bazooka", 29},      {"Pickaxe", 29},
        {"Shuriken", 29},   {"Iron Hand", 25},     {"PaintBrush", 25},   {"Battle axe", 24},
        {"Arm Cannon", 21},
    }};
    if (weapon < 0 || weapon >= static_cast<int>(labels.size())) return {" ", 29};
    return labels[static_cast<size_t>(weapon)];
}

}  // namespace game
