/*
 * Translates between easing names and Ease values through one table, searched from the front in
 * both directions.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace Engine {

namespace {
struct Named {
    const char* name;
    Ease ease;
};
// A curve without a row here cannot be parsed, and EaseName reports it as "Linear".
constexpr Named kNames[] = {
    {"Linear", Ease::Linear},       {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InBack", Ease::InBack},     {"OutBack", Ease::OutBack},
};
}  // namespace

bool ParseEase(std::string_view name, Ease& out) {
    for (const Named& n : kNames)
        if (name == n.name) { out = n.ease; return true; }
    // out keeps its old value, so a caller can preset a default.
    return false;
}

const char* EaseName(Ease ease) {
    for (const Named& n : kNames)
        if (n.ease == ease) return n.name;
    return "Linear";
}

}  // namespace Engine
