// The menu keeps moving once its fade has cleared: the two fighters breathe and shift their
// weight, stars twinkle over the sky, and buttons ease in whenever they come on screen. Looks
// only: the buttons' colliders are in place (and answer) from their first frame, the children
// that draw them just grow into place; nothing here uses the run's random draws.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class MenuLife : public Behaviour {
  public:
    std::vector<Ref<GameObject>> breathers;  // the menu's fighters
    Ref<GameObject> sky;                     // stars twinkle over it (parent of the stars)
    int stars = 18;
    Vec2 starArea{16, 7};  // half extents of the starry region, around `starCentre`
    Vec2 starCentre{0, 5};
    float easeSeconds = 0.32f;  // a button's ease-in
    float easeFrom = 0.82f;     // the size it starts at, of its own

    void OnLoad() override { makeStars(); }
    void OnStart() override;
    void FrameTick() override;
    static void Describe(TypeBuilder<MenuLife>& t);

    // For tests: the buttons easing in now.
    int easing() const;

  private:
    struct Breather {
        Ref<GameObject> object;
        Vec3 position, scale;
        float rotation;
    };
    struct Star {
        Ref<GameObject> object;
        float speed, phase;
    };
    struct Part {
        Ref<GameObject> object;
        Vec3 scale;
    };
    struct Button {
        Ref<GameObject> object;
        std::vector<Part> parts;  // its children, which draw it
        bool shown = false;
        float time = -1;  // seconds into its ease, -1 when at rest
    };
    void makeStars();

    std::vector<Breather> breathers_;
    std::vector<Star> stars_;
    std::vector<Button> buttons_;
    float time_ = 0;
};

}  // namespace game
