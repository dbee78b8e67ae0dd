/*
 * Fills a grid layout with pooled slots and sizes the scrolled content to fit them, while
 * UpdateSlots gives the slots their entries later.
 */
#include "game/ui/popups/GridViewBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "game/core/GeneralPool.h"

namespace Kesto::UI {

void GridViewBase::Initialize(int slotsCount) {
    slots.clear();
    validSlotsCount = std::max(0, slotsCount);
    if (!gridLayoutGroup) return;
    contentsHolder = gridLayoutGroup->Object().GetComponent<Engine::LayoutRect>();
    // At least 1, since it divides below. With 3 columns, 7 entries and 1 extra row, rows is 1 + 2
    // + 1 = 4, so 12 slots are spawned and the last 5 are placeholders.
    const int perRow = std::max(1, columns);
    // Always one row after the whole rows: it completes a partial row, or is all placeholders.
    const int rows = extraRowsToShow + validSlotsCount / perRow + 1;
    const float rowHeight = gridLayoutGroup->CellSize().y + gridLayoutGroup->Spacing().y;
    if (contentsHolder) contentsHolder->SetSizeDelta({0.f, rowHeight * static_cast<float>(rows)});
    GeneralPool* pool = GeneralPool::Instance();
    if (!pool) {
        Engine::Log::Error("GridViewBase: no GeneralPool in the scene for " + slotAssetName);
        return;
    }
    for (int i = 0; i < rows * perRow; ++i) {
        Engine::Transform& slot = pool->Spawn(slotAssetName);
        slot.Object().SetParent(&gridLayoutGroup->Object(), false);
        slots.push_back(&slot);
    }
}

void GridViewBase::ResetPosisition() {
    if (contentsHolder) contentsHolder->SetAnchoredPosition({0.f, 0.f});
}

}  // namespace Kesto::UI
