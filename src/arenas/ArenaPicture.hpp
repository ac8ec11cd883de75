// A picture of an arena drawn from the arena itself: its template is built under an inactive
// holder (so nothing of it runs and no body exists), and every sprite it shows is drawn, as the
// match camera sees the arena at the count-down, over the sky of its catalogue row, with the
// two fighters at their start and the backdrop layers tinted by the sky as they are in play.
// The picture is clipped to a rounded rectangle and framed.
#pragma once

#include "engine/core/World.hpp"
#include "engine/render/Art.hpp"
#include "state/Catalogue.hpp"

namespace game {

struct ArenaPictureView {
    Vec2 center{0, 7};  // what the match camera looks at during the count-down
    float halfHeight = 11.69f;
    Vec2 size{4, 2.4};  // the picture, in its own units
    float cornerRadius = 0.2f;
};

// Null when the row has no template or the template cannot be built.
ArtPtr DrawArenaPicture(World& world, const ArenaRow& row, const ArenaPictureView& view = {});

}  // namespace game
