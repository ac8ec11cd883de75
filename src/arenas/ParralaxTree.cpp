/*
 * Shifts the layer by a share of the camera's movement, rescales it from the camera's zoom and
 * recolours its sprites, in that order, each late frame. OnStart supplies what this needs: the
 * camera, its starting view size and the two sky colours. Unlike the layers in Parralax, the shift
 * is not multiplied by the frame time.
 */
#include "arenas/ParralaxTree.hpp"

#include "engine/core/World.hpp"

namespace game {

void ParralaxTree::collect() {
    childObject.clear();  // keeps its room: no allocation once the layer is known
    gameObject().collectInChildren(childObject, true);
}

void ParralaxTree::tint() {
    float d = ratioColor;
    // With a divisor of 2, channels of 0.4 and 0.8 give 0.6; alpha is mixed the same way.
    Color c{(colorBas.r + colorHaut.r) / d, (colorBas.g + colorHaut.g) / d,
            (colorBas.b + colorHaut.b) / d, (colorBas.a + colorHaut.a) / d};
    for (Sprite* s : childObject)
        s->color = c;
}

void ParralaxTree::OnStart() {
    if (GameObject* main = Find("Main Camera")) {
        Camera = main;
        cam = main->get<sf::Camera>();
    }
    if (sf::Camera* c = cam.get()) referenceSize = c->viewSize;
    if (AdaptColor) {
        collect();
        tint();
    }
    if (LineStrip* sky = FindComponent<LineStrip>("Background (1)")) {
        colorBas = sky->endColor;
        colorHaut = sky->startColor;
    }
    // Repeats the tint with the colours just read from the sky. With AdaptColor off nothing was
    // collected, so this changes no sprite.
    tint();
}

void ParralaxTree::LateFrameTick() {
    if (!followCamera()) return;
    gameObject().translate(Vec3((ActualCamPos - PastCamPos) * Speed), Space::World);
    if (sf::Camera* c = cam.get()) {
        // With sizeParallax 0.2, a view grown from 10 to 12 gives a scale of 1.04.
        float s = sizeParallax * (c->viewSize / referenceSize - 1) + 1;
        newSized = {s, s};
        gameObject().setLocalScale({s, s, 0});
    }
    if (AdaptColor) {
        // childObject holds raw pointers, so the list is rebuilt right before each use.
        collect();
        tint();
    }
}

void ParralaxTree::Describe(TypeBuilder<ParralaxTree>& t) {
    t.drawingOnly();
    DescribeLayer(t, "camera position at the last frame",
                  "share of the camera's movement the layer follows",
                  "tint every sprite of the layer with the sky's colours");
    t.field("referenceSize", &ParralaxTree::referenceSize, "camera size at start")
        .field("sizeParallax", &ParralaxTree::sizeParallax,
               "how strongly the layer follows the camera's zoom")
        .field("colorBas", &ParralaxTree::colorBas, "sky colour at the horizon")
        .field("colorHaut", &ParralaxTree::colorHaut, "sky colour at the top")
        .field("ratioColor", &ParralaxTree::ratioColor,
               "divisor of the two sky colours' sum (2: their mean)");
}

}  // namespace game
