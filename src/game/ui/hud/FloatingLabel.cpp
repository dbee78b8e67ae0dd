/*
 * Plays one text through a label as an entrance, a stay and an exit. Play starts the fade, the
 * move and the scale of each phase side by side and waits only between the two phases; Fade steps
 * the label's alpha itself, frame by frame.
 */
#include "game/ui/hud/FloatingLabel.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/FeedbackSet.h"
#include "engine/tween/Tween.h"

namespace Kesto::UI {

void FloatingLabel::OnCreate() {
    if (label) label->SetText("");
}

Engine::Task<> FloatingLabel::Play(std::string text) {
    using namespace Engine;
    Transform& t = GetTransform();
    if (label) label->SetText(text);
    if (feedbacks) feedbacks->Play();
    { auto fade = Fade(true, appearLength); }
    TweenLocalMoveAxis(t, Axis::Y, appearY, appearLength).SetEase(Ease::OutCubic);
    TweenScale(t, glm::vec3(scaleUpTo), appearLength).SetEase(Ease::OutBack);
    // Covers the entrance and the stay: 0.35 + 0.8 = 1.15 s with the defaults. The task then ends
    // without waiting for the exit.
    co_await Seconds(appearLength + stayLength);
    { auto fade = Fade(false, disappearLength); }
    TweenScale(t, glm::vec3(0.35f), disappearLength).SetEase(Ease::OutCubic);
    TweenLocalMoveAxis(t, Axis::Y, 0.f, disappearLength).SetEase(Ease::InCubic);
}

Engine::Routine FloatingLabel::Fade(bool isIn, float duration) {
    const float from = isIn ? 0.f : 1.f;
    const float to = isIn ? 1.f : 0.f;
    float elapsed = 0.f;
    if (!label) co_return;
    glm::vec4 c = label->Color();
    // The colour applied in a frame is the one computed in the frame before.
    while (elapsed < duration) {
        label->SetColor(c);
        elapsed += GetRuntime().DeltaTime();
        c = label->Color();
        c.a = from + (to - from) * std::clamp(elapsed / duration, 0.f, 1.f);
        co_await Engine::NextFrame();
    }
    // The loop leaves before its last colour is applied, so the end alpha is set here.
    c.a = to;
    label->SetColor(c);
}

}  // namespace Kesto::UI
