// Keeps sky decorations (clouds, a moon) in a band of the match camera's view: below the
// interface's top bar and above the fighters, whatever the camera's height and zoom, so they
// are never cut at the top of the screen nor drawn behind the health bars. Like anything very
// far away they keep their size on screen as the camera zooms (their authored size is the one
// at `referenceSize`). Works on the object's children (each keeps its sideways drift and its
// place in the band), or on the object itself when it has none.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class SkyBand : public Behaviour {
  public:
    Ref<Camera> camera;  // null: the object named "Main Camera"
    // The band, as fractions of the view's height measured from its top edge.
    float top = 0.17f, bottom = 0.4f;
    float referenceSize = 11.69f;  // the camera's view size at which the authored sizes hold

    void OnStart() override;
    void LateFrameTick() override;
    static void Describe(TypeBuilder<SkyBand>& t);

  private:
    struct Item {
        Ref<GameObject> object;
        float place = 0.5f;    // 0 at the band's top, 1 at its bottom
        float halfHeight = 0;  // at the reference size
        Vec3 scale;            // authored
    };
    std::vector<Item> items_;
};

}  // namespace game
