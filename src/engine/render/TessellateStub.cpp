// Temporary until the tessellator lands.
#include "engine/render/Art.hpp"
namespace sf {
void Tessellate(Art&) {}
}  // namespace sf
