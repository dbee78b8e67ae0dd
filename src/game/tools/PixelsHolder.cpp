/*
 * Collects the yarn pixels below its object on creation, hides them at one common scale, and can
 * switch them all on again in list order.
 */
#include "game/tools/PixelsHolder.h"

#include "engine/core/SceneObject.h"
#include "game/tools/YarnPixel.h"

namespace Kesto::Tools {

void PixelsHolder::OnCreate() {
    pixles = Object().GetComponentsInChildren<YarnPixel>(true);
    Initialize();
}

void PixelsHolder::Initialize() {
    for (YarnPixel* p : pixles) {
        p->Object().SetActive(false);
        p->GetTransform().SetLocalScale({1.5f, 1.f, 1.5f});
    }
}

void PixelsHolder::RevealAll() {
    for (YarnPixel* p : pixles) p->Object().SetActive(true);
}

}  // namespace Kesto::Tools
