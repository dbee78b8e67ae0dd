#pragma once
#include "engine/core/Singleton.h"
#include "game/ui/hud/Hud.h"

namespace Kesto::UI {

// The level scene's way to its HUD.
class GuiManager : public Engine::SceneSingleton<GuiManager> {
public:
    UI::Hud* hud = nullptr;
    UI::Hud* Hud() const { return hud; }
};

// The scene's HUD, or nullptr outside a scene that has one.
inline UI::Hud* CurrentHud() {
    GuiManager* gui = GuiManager::Instance();
    return gui ? gui->Hud() : nullptr;
}

}  // namespace Kesto::UI
