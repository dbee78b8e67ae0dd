#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/SceneManager.h"

namespace Engine {
class LayoutRect;
class ObjectPool;
class PaintSurface;
class Projector;
}  // namespace Engine

class GeneralPool;

namespace Kesto {
class WoodFrame;
namespace UI {
class ColourSymbolMark;
class Hud;
class LevelPause;
class WorldSpaceUi;
}  // namespace UI

// The parts of the level scene, each authored in a file of its own; the scene file puts them together.
namespace MainGameAuthoring {

// What the steps hang on: the scene's shared objects, built before the step list.
struct LevelParts {
    Engine::SceneManager& scenes;
    Engine::SceneObject* steps;  // the step list: one child per step, in play order
    WoodFrame* wood;
    Engine::PaintSurface* ink;         // the burlap the marker draws on
    Engine::PaintSurface* projection;  // the burlap's projection layer
    Engine::Projector* projector;
    GeneralPool* pool;
};

void BuildCameras(Engine::SceneManager& scenes);

struct Frame {
    WoodFrame* wood;
    Engine::PaintSurface* ink;
    Engine::PaintSurface* projection;
};
Frame BuildWoodFrame(Engine::SceneManager& scenes);

UI::WorldSpaceUi* BuildWorldSpaceUi(Engine::SceneManager& scenes);

// The level's object pool with its entries.
GeneralPool* BuildGeneralPool(Engine::SceneManager& scenes);

// The HUD canvas, with one step dot per step that runs.
UI::Hud* BuildHud(Engine::SceneManager& scenes, int dotCount);
// The level's pause: its button and its screen, on a canvas over the HUD.
UI::LevelPause* BuildPause(Engine::SceneManager& scenes);

// The steps, one builder each; each adds its step object under `parts.steps`.
void BuildDrawStep(const LevelParts& parts);
void BuildTuftStep(const LevelParts& parts);
void BuildBrushStep(const LevelParts& parts);
void BuildCutoutStep(const LevelParts& parts);
void BuildShaveStep(const LevelParts& parts);

// Screen-space helpers shared by the UI parts.
// The tool's looping sound (the sound table's field, "markerPenSfx") follows how fast the
// tool moves: full level at fullSpeed world units a second, silent while it stands still.
void FollowTheHand(Engine::SceneObject& tool, const std::string& soundField, float fullSpeed);

// A colour-symbol decal on the cloth, `offset` (cloth x, y) from its object's place and `size`
// world units square, shown while the setting is on and a colour is set.
UI::ColourSymbolMark* BuildSymbolDecal(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                                       float size, glm::vec2 offset);

Engine::SceneObject* UiObject(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name);
Engine::LayoutRect* Rect(Engine::SceneObject* object);

}  // namespace MainGameAuthoring
}  // namespace Kesto
