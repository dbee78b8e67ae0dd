/*
 * Records and logs each preset asked for, then passes it to the device if one is set.
 */
#include "engine/fx/Haptics.h"

#include "engine/core/Log.h"
#include "engine/core/RecentRecord.h"

namespace Engine {

Haptics::Haptics(Runtime&) {}

void Haptics::Play(const std::string& preset) {
    RecentRecord::Append(played_, preset);
    Log::Debug("haptic: " + preset);
    if (device_) device_(preset);
}

}  // namespace Engine
