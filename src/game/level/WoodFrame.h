#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/paint/ColorCounter.h"
#include "engine/paint/ColorTag.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/MeshRenderer.h"

namespace Kesto {

// The tufting frame: the wooden frame, the burlap, the rug surface with its backgrounds
// and the glue layer with its coverage counter. Dressed for each level and reset after it.
class WoodFrame : public Engine::Component {
public:
    Engine::SceneObject* frame = nullptr;
    Engine::PaintableTexture* burlap = nullptr;
    Engine::PaintableTexture* noYarnTexture = nullptr;
    Engine::MeshRenderer* rugSurface = nullptr;
    Engine::MeshRenderer* rugColorBg = nullptr;
    Engine::MeshRenderer* rugBlackBg = nullptr;
    Engine::PaintMask* glueMask = nullptr;
    Engine::ColorTag glueColor;
    Engine::ColorCounter* glueCounter = nullptr;

    Engine::PaintableTexture* Burlap() const { return burlap; }
    Engine::MeshRenderer* GlueLayer() const;
    // The glue layer's share near glueColor within its mask, 0..1.
    float CheckGlueRatio() const;
    // True: the rug surface is cut to its silhouette and the black background shows.
    void ShouldCutOut(bool value);
    // Glue over the whole glue layer, within its mask: the gluing done in one stroke.
    void SpreadGlue();

    void Initialize();
    void Hide();
    void CleanUp();
};

}  // namespace Kesto
