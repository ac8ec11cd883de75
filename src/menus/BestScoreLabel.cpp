/*
 * Reads the high score from the settings on each enable and writes it to the object's own label;
 * with no TextLabel it does nothing, and with no settings or no stored value it shows the score
 * for 0.
 */
#include "menus/BestScoreLabel.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/render/Components.hpp"
#include "state/GameManager.hpp"
#include "state/ScoreText.hpp"

namespace game {

void BestScoreLabel::OnEnable() {
    auto* label = gameObject().get<TextLabel>();
    if (!label) return;
    float best = world().hasSettings() ? world().settings().getFloat(keys::kHighScore, 0) : 0;
    label->text = "Best Score : " + ScoreText(best);
}

}  // namespace game
