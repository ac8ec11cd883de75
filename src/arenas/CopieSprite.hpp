// Shows its own sprite exactly when another sprite is shown.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class CopieSprite : public Behaviour {
  public:
    Ref<Sprite> SpriteCopie;

    void FrameTick() override {
        Sprite* own = gameObject().get<Sprite>();
        if (Sprite* other = SpriteCopie.get(); own && other) own->enabled = other->enabled;
    }
    static void Describe(TypeBuilder<CopieSprite>& t) {
        t.field("SpriteCopie", &CopieSprite::SpriteCopie, "the sprite whose visibility is copied");
    }
};

}  // namespace game
