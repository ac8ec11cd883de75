// A backdrop layer (trees, hills) that follows the camera's movement and, a little, its zoom,
// and can take the average colour of the sky so that it reads as distant.
#pragma once

#include <vector>

#include "arenas/CameraLayer.hpp"

namespace game {

using namespace sf;

class ParralaxTree : public CameraLayer {
  public:
    Ref<sf::Camera> cam;
    float referenceSize = 2;
    float sizeParallax = 0.2f;
    Vec2 newSized;
    Color colorBas, colorHaut;
    float ratioColor = 2;
    std::vector<Sprite*> childObject;

    void OnStart() override;
    void LateFrameTick() override;
    static void Describe(TypeBuilder<ParralaxTree>& t);

  private:
    void collect();
    void tint();
};

}  // namespace game
