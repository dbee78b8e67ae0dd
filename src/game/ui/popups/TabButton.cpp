/*
 * Keeps a row of tabs in step through one shared message: a tap only sends this tab's index, and
 * each listening tab, the sender included, sets its own focus in OnClick. A popup can therefore
 * select a tab by sending the same event.
 */
#include "game/ui/popups/TabButton.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ui/UiButton.h"
#include "game/core/Inventory.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

void TabButton::OnCreate() {
    if (button) {
        click_ = button->OnClick().Listen([this] {
            SoundAndHapticManager::OnButtonTapped();
            Engine::MessageBus::Of(GetRuntime()).Send(eventName, index);
        }, LifeToken());
    }
    listener_ = Engine::MessageBus::Of(GetRuntime()).Listen(eventName, [this](Engine::Message& m) { OnClick(m); }, LifeToken());
}

void TabButton::OnEnable() {
    if (!badge) return;
    const auto listed = Badges::GetBadges();
    badge->SetActive(std::find(listed.begin(), listed.end(), fmt::format("{0}", type)) != listed.end());
}

void TabButton::OnClick(Engine::Message& message) {
    message.handled = true;
    const int selected = message.Int(-1);
    if (focus) focus->SetActive(selected == index);
    if (selected != index) return;
    // Removed from the stored list as well, or OnEnable would show the badge again.
    Badges::Remove({fmt::format("{0}", type)});
    if (badge) badge->SetActive(false);
}

}  // namespace Kesto::UI
