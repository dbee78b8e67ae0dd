#pragma once
#include "game/level/StepBase.h"
#include "game/tools/MarkerTracer.h"
#include "game/tools/StepPress.h"
#include "game/ui/ColourSymbolMark.h"

namespace Kesto::Steps {

// The player traces the rug's outline with the marker over the projected picture; the
// perfect outline then replaces the ink and the like-it celebration plays.
class DrawStep : public StepBase {
public:
    Tools::MarkerTracer* pen = nullptr;
    // Put on the outline's start with the symbol of the yarn there; optional.
    UI::ColourSymbolMark* startSymbol = nullptr;

    Engine::Task<> Initialize() override;
    void AutoRun() override;
    // The perfect outline on the cleared burlap.
    void RestoreFinished() override;
    const char* Word() const override { return "Draw"; }

protected:
    Engine::Task<> WillTerminate() override;

private:
    // The traced ink gives way to the perfect outline.
    void ShowOutline();
    void PlaceStartSymbol();
    void OnUserTouchedScreen();
};

}  // namespace Kesto::Steps
