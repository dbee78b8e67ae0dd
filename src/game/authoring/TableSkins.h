#pragma once

namespace Kesto::TableSkins {

// The table items of the reward catalogue, in their order: the shop's pictures and the hub's
// table share them, so the table a player buys is the one the hub shows. Tables added later go
// at the end, so the item indices kept in players' records still name the same tables.
enum class Decoration { PottedPlant, VaseOfFlowers, Lamp, Cake };

struct Table {
    const char* wood;    // legs and top
    const char* cloth;   // the cloth over the top
    const char* deco;    // the pot, the vase and its flowers, the lamp's shade, the cake
    Decoration decoration;
};
// Stems, leaves, the lamp's stand and the cake's icing.
inline constexpr const char* kGreen = "#4f9d69";

inline constexpr Table kTables[] = {
    {"#c68b59", "#f4e9cd", "#e76f51", Decoration::PottedPlant}, {"#8d6e63", "#ffd6e0", "#ff70a6", Decoration::VaseOfFlowers},
    {"#a1887f", "#caf0f8", "#ffd166", Decoration::Lamp},        {"#6d4c41", "#e9f5db", "#ef476f", Decoration::Cake},
    {"#d7a86e", "#fde2e4", "#118ab2", Decoration::PottedPlant}, {"#795548", "#fff1e6", "#06d6a0", Decoration::VaseOfFlowers},
    {"#bc8a5f", "#e2ece9", "#9b5de5", Decoration::Lamp},        {"#5d4037", "#fcefb4", "#f15bb5", Decoration::Cake},
    {"#b08968", "#ffffff", "#90be6d", Decoration::PottedPlant}, {"#9c6644", "#ffe5ec", "#ffb703", Decoration::VaseOfFlowers},
};

}  // namespace Kesto::TableSkins
