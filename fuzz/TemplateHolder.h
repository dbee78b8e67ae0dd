#pragma once
// For the targets that instantiate level templates: a runtime with the game's components and
// a copy of the shipped content, and an inactive holder in a scene of its own to put the
// templates under. Made once per process.
#include <memory>

#include "FuzzInput.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/Game.h"

namespace Fuzz {

inline Engine::SceneObject* TemplateHolder(Engine::Runtime& runtime) {
    auto& loader = Engine::AssetLoader::Of(runtime);
    Kesto::Game::RegisterComponents(loader.Registry());
    loader.SetContent(std::make_shared<Engine::ContentReader>(ShippedContentCopy()));
    Engine::SceneObject* holder = nullptr;
    runtime.Scenes().Register("Fuzz", [&holder](Engine::SceneManager& s) {
        holder = s.CreateObject("Holder");
        holder->SetActive(false);
    });
    runtime.Scenes().LoadNow("Fuzz");
    return holder;
}

}  // namespace Fuzz
