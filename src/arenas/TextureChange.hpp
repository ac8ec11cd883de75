// An animated noise texture: every 2 s (the first after 1 s) the texture is repainted column by
// column with a random walk of blue-green colours.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"

namespace game {

using namespace sf;

class textureChange : public Behaviour {
  public:
    Ref<WritableTexture> texture;

    void OnStart() override;
    void saveall();
    static void Describe(TypeBuilder<textureChange>& t);

  private:
    // Looks only: its own stream, so the noise never changes what happens in the match.
    Random random_;
};

}  // namespace game
