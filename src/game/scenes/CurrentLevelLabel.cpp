/*
 * Turns the saved level, counted from 0, into the caption: a record at 0 reads "Level - 1".
 */
#include "game/scenes/CurrentLevelLabel.h"

#include <fmt/format.h>

#include "engine/ui/TextLabel.h"
#include "game/core/PlayerData.h"

namespace Kesto {

void CurrentLevelLabel::UpdateLevel() { SetLevel(PlayerData::Load().Level + 1); }

void CurrentLevelLabel::SetLevel(int value) {
    if (label) label->SetText(fmt::format("Level - {0}", value));
}

}  // namespace Kesto
