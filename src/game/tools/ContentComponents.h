#pragma once
#include <string>

namespace Engine {
class ComponentRegistry;
class SceneObject;
}

namespace Kesto {

// Content names "YarnPixel", "PixelsHolder", "TuftingPath", "GeneralPool" and
// "PixelMatrixGenerator" (fields in docs/content-format.md, "Rug designs").
void RegisterContentComponents(Engine::ComponentRegistry& registry);

// Every colour index under root (TuftingPath and PixelsHolder) must name one of the level's
// colorCount yarns. Throws Engine::ContentError naming file and the object's path otherwise.
void CheckColorIndices(const Engine::SceneObject& root, int colorCount, const std::string& file);

// The yarn the gun lays along every path under root, one pixel every paintInterval, must stay
// within Tools::kMaxYarnPixels. Throws Engine::ContentError naming file and the path that
// goes past it otherwise.
void CheckYarnLength(const Engine::SceneObject& root, float paintInterval, const std::string& file);

}  // namespace Kesto
