#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Texture.h"

namespace Engine {
class TextLabel;
class UiImage;
}

namespace Kesto::UI {

// One day of the login bonus: its reward's picture and amount, the cleared mark over a
// claimed day and the mark on the day the next new login claims.
class DailyBonusSlot : public Engine::Component {
public:
    Engine::SceneObject* clearedMark = nullptr;      // carries a tween animation (on itself or a child)
    Engine::UiImage* itemThumbnail = nullptr;
    Engine::SceneObject* isNextBonusMark = nullptr;
    Engine::TextLabel* descriptionLabel = nullptr;   // the amount, for rewards of two or more

    void IsCleared(bool value);
    void Thumbnail(Engine::TexturePtr texture);
    void IsNextBonus(bool value);
    void Description(const std::string& text);

    // Shows the cleared mark and plays its animation at the end of this frame, once the
    // popup is active.
    Engine::Task<> AnimateClear();
};

}  // namespace Kesto::UI
