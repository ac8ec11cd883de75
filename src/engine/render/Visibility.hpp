// Whether an object's own drawables (sprites, writable textures, line strips) reach the view of
// an active camera that draws its layer, for a screen of the given size. The cameras are found
// again only when the world's objects change (a scene load, an object made or destroyed).
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/World.hpp"

namespace sf {

class Camera;
class Sprite;
class WritableTexture;
class LineStrip;

class VisibilityTest {
  public:
    bool seen(const World& world, const GameObject& object, Vec2 screenSize);

    struct Drawables {
        Handle object;
        size_t components = 0;
        std::vector<const Sprite*> sprites;
        std::vector<const WritableTexture*> textures;
        std::vector<const LineStrip*> lines;
    };

  private:
    const Drawables& drawablesOf(const GameObject& o);
    std::unordered_map<const GameObject*, Drawables> drawables_;
    std::vector<Ref<Camera>> cameras_;
    int64_t loads_ = -1;
    size_t objects_ = 0;
};

}  // namespace sf
