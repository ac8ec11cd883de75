/*
 * Each frame writes its rate into the slot of avgFpsMemo that count points at. When count reaches
 * 3 it returns to 0 and the mean of the slots goes to the label, if there is one.
 */
#include "arenas/FramePers.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/World.hpp"

namespace game {

void framePers::OnStart() {
    TextFps = gameObject().get<TextLabel>();
    // FrameTick reads slots 0 to 2 without a check, so a shorter list is padded with zeros here.
    if (avgFpsMemo.size() < 3) avgFpsMemo.resize(3, 0.0f);
}

void framePers::FrameTick() {
    float dt = world().clock().unscaledFrameDelta;
    // A zero frame time gives rate 0 instead of a division by zero; 0.016 s gives 62, the fraction
    // being cut off.
    FrameRate = dt > 0 ? std::trunc(1 / dt) : 0;
    if (count >= 0 && static_cast<size_t>(count) < avgFpsMemo.size())
        avgFpsMemo[static_cast<size_t>(count)] = FrameRate;
    count += 1;
    if (count < 3) return;
    count = 0;
    avgFps = (avgFpsMemo[0] + avgFpsMemo[1] + avgFpsMemo[2]) / 3;
    if (TextLabel* label = TextFps.get()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(avgFps));
        label->text = buf;
    }
}

void framePers::Describe(TypeBuilder<framePers>& t) {
    t.field("avgFpsMemo", &framePers::avgFpsMemo, "the last frames' rates (at least 3)")
        .field("count", &framePers::count);
}

}  // namespace game
