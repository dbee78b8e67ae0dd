#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/ui/hud/YarnButton.h"

namespace Kesto::UI {

// The panel of yarn buttons that slides up whenever the gun takes up another colour. Only
// that colour's button picks, from the moment the panel starts to come up; a tap on another
// button or beside the panel shows which one (the other shakes, the right one beckons). While
// the panel is up its guard image catches the touches meant for the frame. The pick slides it
// away and announces the colour.
class YarnSelector : public Engine::Component {
public:
    Engine::UiImage* guardImage = nullptr;
    float animLength = 0.3f;                 // seconds, the slide in and the slide out
    Engine::LayoutRect* scrollView = nullptr;   // the sliding panel; its height is read
    Engine::LayoutRect* container = nullptr;    // the row of buttons
    glm::vec2 yarnButtonSize{256.f, 256.f};
    float interval = 24.f;
    float targetY = 180.f;
    Engine::CanvasGroup* canvasGroup = nullptr;

    // One pooled button per colour, in colour order.
    void Initialize(const std::vector<glm::vec4>& colors);
    // Up with that colour's button to tap; a repeat of the last index does nothing.
    void Show(int index);
    // Points at the button to pick while the panel is up.
    void Hint();

    const std::vector<YarnButton*>& YarnButtons() const { return yarnButtons; }
    int PrevIndex() const { return prevIndex; }
    bool IsFirstTime() const { return isFirstTime; }

private:
    void OnTap();
    Engine::Routine ShowUi();
    Engine::Routine HideUi();
    float PanelHeight() const;
    void PanelY(float y);

    std::vector<YarnButton*> yarnButtons;
    int prevIndex = -1;
    bool isFirstTime = true;
    // The latest slide wins: an older one still running stops at its next frame.
    int slide_ = 0;
    Engine::Routine slideRoutine_;
    Engine::Connection guardTap_;   // a tap beside the panel: the hint
};

}  // namespace Kesto::UI
