/*
 * Combines two inputs, the colour symbols setting and the colour index, into one decision: a
 * change to either goes through Refresh, which works out afresh whether the symbol shows.
 */
#include "game/ui/ColourSymbolMark.h"

#include "game/core/Events.h"
#include "game/core/SaveAndLoad.h"

namespace Kesto::UI {

void ColourSymbolMark::OnCreate() {
    listening_ = Engine::MessageBus::Of(GetRuntime()).Listen(Events::COLOUR_SYMBOLS_CHANGED,
                                                             [this](Engine::Message& m) { Refresh(m.Int() != 0); }, LifeToken());
    // The message reports changes alone, so the starting state has to be read here.
    Refresh(SaveAndLoad::HasColourSymbols());
}

void ColourSymbolMark::SetColorIndex(int index) {
    colorIndex_ = index < 0 ? -1 : index;
    Refresh(settingOn_);
}

void ColourSymbolMark::Refresh(bool settingOn) {
    settingOn_ = settingOn;
    const bool show = settingOn && colorIndex_ >= 0;
    if (show) {
        // Fetched just when showing, so a hidden mark causes no drawing.
        const Engine::TexturePtr& picture = ColourSymbols::Of(GetRuntime()).Cached(Symbol(), pictureSize);
        if (image && image->GetTexture() != picture) image->SetTexture(picture);
        if (material) material->SetTexture("_BaseMap", picture);
    }
    if (symbol && symbol->ActiveSelf() != show) symbol->SetActive(show);
}

}  // namespace Kesto::UI
