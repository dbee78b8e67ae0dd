#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/core/Items.h"

namespace Engine {
class GridLayout;
class LayoutRect;
class ScrollView;
}

namespace Kesto::UI {

// A scrolling grid of slots for one item type. Initialize takes, once per scene, enough slot
// objects from the general pool for whole rows of the entries plus spare rows of
// placeholders, and sizes the scrolled content to match; opening a popup only rewrites them.
class GridViewBase : public Engine::Component {
public:
    int columns = 1;                                // slots per row, as the grid layout's
    int extraRowsToShow = 0;                        // placeholder rows below the entries
    std::string slotAssetName;                      // the slot template in the general pool
    Engine::ScrollView* scrollRect = nullptr;
    Engine::GridLayout* gridLayoutGroup = nullptr;  // its rectangle is the scrolled content
    Engine::LayoutRect* contentsHolder = nullptr;   // taken from gridLayoutGroup at Initialize
    std::vector<Engine::Transform*> slots;          // in layout order
    int validSlotsCount = 0;                        // slots showing an entry; the rest are placeholders

    // Spawns (slotsCount / columns + 1 + extraRowsToShow) rows of slots under the grid layout.
    void Initialize(int slotsCount);
    // Back to the top of the list.
    void ResetPosisition();
    // Gives every slot its index and entry (none past the entries).
    virtual void UpdateSlots() = 0;

protected:
    // UpdateSlots for a concrete slot type.
    template <class Slot>
    void UpdateSlotsOf(const std::vector<RewardItem>& entries) {
        for (size_t i = 0; i < slots.size(); ++i) {
            Slot* slot = slots[i]->Object().template GetComponent<Slot>();
            if (!slot) continue;
            const bool valid = static_cast<int>(i) < validSlotsCount && i < entries.size();
            slot->Initialize(static_cast<int>(i), valid ? &entries[i] : nullptr);
        }
    }
};

}  // namespace Kesto::UI
