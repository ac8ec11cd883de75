// What a heavy hit or an explosion feels like on screen: a short shake of the match camera's
// drawing (its drawOffset only: the camera's place, the physics and the match stay as they
// are) and a white flash over the struck body part. It hears of them through the game's event
// stream and only draws.
#pragma once

#include <array>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Types.hpp"
#include "engine/render/Components.hpp"
#include "state/GameEvents.hpp"

namespace game {

using namespace sf;

class HitFeedback : public Behaviour, public GameEventListener {
  public:
    Ref<Camera> camera;        // null: the object named "Main Camera"
    float heavyDamage = 0.2f;  // hits that take at least this much life shake and flash
    float shakePixels = 5;     // at its strongest (an explosion, a hit of half a life)
    float shakeSeconds = 0.15f;
    float flashSeconds = 0.12f;
    float flashAlpha = 0.85f;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void FrameTick() override;
    void LateFrameTick() override;
    void onGameEvent(const GameEvent& e) override;
    static void Describe(TypeBuilder<HitFeedback>& t);

    // For tests: the shake now, in pixels (0 when still), and the flashes under way.
    float shakeNow() const { return shakeLeft_ > 0 ? shakeStrength_ : 0; }
    int flashesShown() const;

  private:
    struct Request {
        char part[GameEvent::kNameSize];
        Vec2 position;
    };
    struct Flash {
        Ref<GameObject> object;  // a child of the struck part carrying the white copy
        Ref<GameObject> part;
        float left = 0;
    };
    void startFlash(const Request& r);

    std::array<Request, 8> requests_{};
    size_t requestCount_ = 0;
    std::array<Flash, 8> flashes_{};
    float shakeLeft_ = 0, shakeStrength_ = 0, shakeTime_ = 0;
};

}  // namespace game
