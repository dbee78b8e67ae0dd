#pragma once
#include "engine/bus/MessageBus.h"
#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "game/ui/ColourSymbols.h"

namespace Kesto::UI {

// Marks one yarn colour with its symbol while the "Color symbols" setting is on: `symbol` is
// active only then, and only while a colour is set. The picture goes to `image` (UI) or to
// `material`'s "_BaseMap" (a decal in the scene). It follows the setting from its creation on,
// whether or not its object is active.
class ColourSymbolMark : public Engine::Component {
public:
    Engine::SceneObject* symbol = nullptr;
    Engine::UiImage* image = nullptr;
    Engine::MaterialPtr material;
    int pictureSize = 96;   // texels

    // The colour to mark (an index into the level's colours); -1 marks none.
    void SetColorIndex(int index);
    int ColorIndex() const { return colorIndex_; }
    ColourSymbol Symbol() const { return ColourSymbols::For(colorIndex_); }
    // The symbol is showing (setting on, a colour set), whatever its parents' state.
    bool Shown() const { return symbol && symbol->ActiveSelf(); }

protected:
    void OnCreate() override;

private:
    void Refresh(bool settingOn);

    int colorIndex_ = -1;
    bool settingOn_ = false;
    Engine::Connection listening_;
};

}  // namespace Kesto::UI
