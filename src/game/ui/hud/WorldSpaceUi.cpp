#include "game/ui/hud/WorldSpaceUi.h"

#include "engine/fx/ParticleEffect.h"
#include "game/core/GameDirector.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

void WorldSpaceUi::LikeIt() {
    for (Engine::ParticleEffect* fx : likeItFxs) {
        if (!fx) continue;
        // An inactive effect is authored to play when its object becomes active.
        if (fx->Object().ActiveInHierarchy()) fx->Play();
        else fx->Object().SetActive(true);
    }
    if (GameDirector* director = GameDirector::Instance(); director && director->SeAndBgm())
        SoundAndHapticManager::Play(director->SeAndBgm()->LikeItSfx());
}

void WorldSpaceUi::ShowInfinityAndFinger(bool show) {
    if (infinityAndFinger) infinityAndFinger->SetActive(show);
}

}  // namespace Kesto::UI
