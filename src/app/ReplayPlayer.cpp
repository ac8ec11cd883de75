/*
 * Feeds recorded input to the engine, looking it up by the world clock's frame and tick numbers;
 * no position is kept here, so the clock must count as it did while recording.
 */
#include "app/ReplayPlayer.hpp"

namespace app {

bool ReplayPlayer::finished(sf::Engine& engine) const {
    return engine.world().clock().frameCount >= file_.frameCount();
}

bool ReplayPlayer::beforeFrame(sf::Engine& engine) {
    if (finished(engine)) return false;
    FrameInput in = file_.frame(engine.world().clock().frameCount);
    engine.input().setScreenSize(in.screen);
    engine.input().replayFrameTouches(in.touches);
    return true;
}

void ReplayPlayer::tickStart(sf::Engine& engine) {
    int64_t t = engine.world().clock().tickCount;
    // Outside the recorded ticks the sticks are released and the touch list is emptied.
    if (t < 0 || t >= file_.tickCount()) {
        release(engine);
        engine.input().replayTickTouches({});
        return;
    }
    TickInput in = file_.tick(t);
    engine.input().setScriptStick(0, in.sticks[0]);
    engine.input().setScriptStick(1, in.sticks[1]);
    engine.input().replayTickTouches(in.touches);
}

void ReplayPlayer::release(sf::Engine& engine) {
    engine.input().setScriptStick(0, std::nullopt);
    engine.input().setScriptStick(1, std::nullopt);
}

}  // namespace app
