#pragma once
#include <string>

#include <fmt/format.h>

#include "game/core/Items.h"

namespace Kesto {

// Names of the messages the game exchanges over the message bus.
class Events {
public:
    static constexpr const char* NEXT_STEP = "next_step";
    static constexpr const char* YARN_COLOR_SELECTED = "select_yarn_color";
    static constexpr const char* CUT_OUT_FINISHED = "cutout_finished";
    static constexpr const char* ON_TUFTING = "on_tufting";
    static constexpr const char* ON_STAGE_CLEAR = "on_stage_clear";
    static constexpr const char* POPUP_CLOSED = "on_popup_closed";
    static constexpr const char* POPUP_GALLERY_TABS = "on_gallery_tab";
    static constexpr const char* POPUP_SHOP_TABS = "on_shop_tab";
    static constexpr const char* ON_SLOT = "on_slot";
    static constexpr const char* ON_PLAYERDATA_UPDATED = "on_playerdata_updated";
    static constexpr const char* COLOUR_SYMBOLS_CHANGED = "on_colour_symbols_changed";

    // "on_slot_GUN", "on_slot_TABLE", ...: the slot message of one item type.
    static std::string OnSlot(Item::Types type) { return fmt::format("{0}_{1}", ON_SLOT, type); }
};

}  // namespace Kesto
