#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Material.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Connection.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/paint/ColorCounter.h"
#include "engine/paint/ColorReader.h"
#include "engine/paint/ColorTag.h"
#include "engine/paint/PaintMask.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MasterData.h"
#include "game/level/LiftHint.h"
#include "game/level/StepBase.h"
#include "game/tools/SimpleDraggable.h"

namespace Kesto::Steps {

// Shaving, the level's last step: the frame takes its shaving pose under the shaver camera
// and the player rubs the equipped shaver over the cut rug until minRatioToComplete of its
// shape is shaved; the perfect cut-out then replaces it. Fluff in the colour under the
// shaver flies while shaving.
class ShaveStep : public StepBase {
public:
    std::vector<Engine::ParticleEffect*> particles;
    Engine::MaterialPtr particleMat;               // shared by the effects, tinted
    std::string materialColorParameter = "_Color";
    Engine::Transform* placeHolder = nullptr;       // the frame's shaving pose
    Tools::SimpleDraggable* shaver = nullptr;
    std::vector<Engine::SceneObject*> shaverModels; // in the order of the shaver items
    Engine::ColorCounter* colorCounter = nullptr;
    Engine::ColorTag cutOutColor;
    Engine::PaintMask* cutOutMask = nullptr;
    Engine::MeshRenderer* colorToRead = nullptr;
    Engine::ColorReader* colorReader = nullptr;     // the picture under the shaver: the fluff's colour
    Engine::MeshRenderer* perfectCutout = nullptr;
    float minRatioToComplete = 0.9f;

    ShaveStep() : StepBase(&MasterData::SeAndBgmMasterData::ShaverSfx) {}

    Engine::Task<> Initialize() override;
    void AutoRun() override;
    // The frame in its shaving pose with the perfect cut-out in place of the shaved rug.
    void RestoreFinished() override;
    const char* Word() const override { return "Shave"; }
    // The colour of the picture under the shaver: tints the fluff, plays what is not playing
    // and vibrates once per effect.
    void ShowParticles(glm::vec4 color);

protected:
    void OnUpdate() override;

private:
    // The shaved rug gives way to the perfect cut-out; the shaver is put away.
    void ShowShaved();

    LiftHint liftHint_;
    Engine::Connection colorHeard_;
};

}  // namespace Kesto::Steps
