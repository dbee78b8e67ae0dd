#pragma once

namespace Kesto {
// Shown in the log at boot and in the settings popup.
inline constexpr const char* kVersion = "0.1.0";
const char* Version();
}  // namespace Kesto
