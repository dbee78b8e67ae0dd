#include "engine/fx/Haptics.h"

#include "engine/core/Log.h"

namespace Engine {

Haptics::Haptics(Runtime& runtime) : runtime_(runtime) {}

void Haptics::Play(const std::string& preset) {
    played_.push_back(preset);
    Log::Debug("haptic: " + preset);
}

}  // namespace Engine
