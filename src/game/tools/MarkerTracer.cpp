/*
 * Adds the marker pen's sound and a finish callback to the base path tracer, calling the base
 * before its own step when tracing starts and ends.
 */
#include "game/tools/MarkerTracer.h"

#include "game/core/GameDirector.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::Tools {

namespace {
const MasterData::SoundSetting* MarkerSound() {
    GameDirector* director = GameDirector::Instance();
    return director && director->SeAndBgm() ? &director->SeAndBgm()->MarkerPenSfx() : nullptr;
}
}  // namespace

Engine::Task<> MarkerTracer::Initialize() {
    // The id is set before the base initializes; without a director or sound table sfxId keeps its
    // value.
    if (const MasterData::SoundSetting* sound = MarkerSound()) sfxId = sound->playOptions.id;
    co_await DraggablePathTracer::Initialize();
}

void MarkerTracer::StartTrace() {
    DraggablePathTracer::StartTrace();
    if (const MasterData::SoundSetting* sound = MarkerSound()) SoundAndHapticManager::Play(*sound);
}

void MarkerTracer::OnAllPathsTraced() {
    DraggablePathTracer::OnAllPathsTraced();
    if (onFinishedCallback) onFinishedCallback();
}

}  // namespace Kesto::Tools
