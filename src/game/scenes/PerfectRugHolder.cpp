#include "game/scenes/PerfectRugHolder.h"

#include "engine/render/MeshRenderer.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"

namespace Kesto {

void PerfectRugHolder::Initialize() {
    GameDirector* director = GameDirector::Instance();
    if (!director || director->LevelDetails().empty()) return;
    const int level = PlayerData::Load().Level;
    if (level < 0 || level >= director->TotalLevels()) return;
    const MasterData::LevelDetail& detail = director->LevelDetails()[static_cast<size_t>(level)];
    // The finished rug is cut to its shape (the level leaves its material so too).
    if (surface) surface->SetMaterial(detail.RugMaterial());
    if (const auto& rug = detail.RugMaterial()) rug->SetFloat("_GrassCut", 1.f);
    if (const auto& source = director->LevelDetailMasterData()->RugBackgroundMaterial()) {
        bgInstance_ = source->Instantiate();
        bgInstance_->SetTexture("_BaseMap", detail.AlbedoTexture());
        bgInstance_->SetFloat("_GrassCut", 1.f);
        if (bg) bg->SetMaterial(bgInstance_);
    }
}

void PerfectRugHolder::OnDestroy() {
    if (bg && bg->GetMaterial() == bgInstance_) bg->SetMaterial(nullptr);
    bgInstance_.reset();
}

}  // namespace Kesto
