/*
 * Builds the scene objects of the wood frame and wires their components into one WoodFrame
 * component. Under the root stand the wooden bars, the burlap with its paint layers, and three rug
 * layers on the back. The burlap's layers and the glue hang below the burlap, so its rotation
 * carries over to them. Each paintable texture gets its blank size first, then a surface, material
 * or mask is pointed at it. The caller receives the WoodFrame with the ink and projection
 * surfaces, while the remaining parts are reached through WoodFrame's fields.
 */
#include "engine/render/DetailMaps.h"
#include "engine/paint/ColorCounter.h"
#include "engine/paint/PaintMask.h"
#include "engine/paint/PaintSurface.h"
#include "engine/paint/PaintableTexture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/MainGameScene.h"
#include "game/authoring/Models.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"
#include "game/level/WoodFrame.h"

namespace Kesto::MainGameAuthoring {

using Engine::SceneObject;
using Pictures::Rgb;
using L = MainGameLayout;

Frame BuildWoodFrame(Engine::SceneManager& s) {
    SceneObject* root = s.CreateObject("WoodFrame");
    auto* wood = root->AddComponent<WoodFrame>();

    SceneObject* frame = MeshParts::Part(s, root, "Frame", Models::WoodFrame(L::kBurlapSize, L::kFrameBar, L::kFrameDepth),
                                         Pictures::Solid("Wood", "lit", Rgb(168, 116, 68)));
    wood->frame = frame;

    // The burlap: the cloth in the world XY plane, its +Y towards the front camera.
    SceneObject* burlap = s.CreateObject("Burlap", root);
    // Turning by -90 degrees about X takes the local up vector (0, 1, 0) to (0, 0, -1), so a child
    // moved along local +Y comes nearer the front camera.
    burlap->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
    auto* ink = burlap->AddComponent<Engine::PaintableTexture>();
    ink->SetBlank(L::kBurlapTexels, L::kBurlapTexels);
    auto* inkSurface = burlap->AddComponent<Engine::PaintSurface>();
    inkSurface->size = {L::kBurlapSize, L::kBurlapSize};
    inkSurface->SetTarget(ink);
    wood->burlap = ink;

    // This layer has no renderer: its texture reaches the screen through the cloth material's
    // _ProjectionMap. Texel count and surface size equal those of the ink, so one spot on the
    // cloth is the same texel in both.
    SceneObject* projection = s.CreateObject("ProjectionLayer", burlap);
    auto* projectionLayer = projection->AddComponent<Engine::PaintableTexture>();
    projectionLayer->SetBlank(L::kBurlapTexels, L::kBurlapTexels);
    auto* projectionSurface = projection->AddComponent<Engine::PaintSurface>();
    projectionSurface->size = {L::kBurlapSize, L::kBurlapSize};
    projectionSurface->SetTarget(projectionLayer);

    // Half the burlap's resolution along each side, so a quarter of its texels. It gets neither
    // surface nor renderer here; WoodFrame alone is handed the texture.
    SceneObject* noYarn = s.CreateObject("NoYarnLayer", burlap);
    auto* noYarnLayer = noYarn->AddComponent<Engine::PaintableTexture>();
    noYarnLayer->SetBlank(L::kBurlapTexels / 2, L::kBurlapTexels / 2);
    wood->noYarnTexture = noYarnLayer;

    auto cloth = Pictures::Solid("Burlap", "burlap", Rgb(200, 172, 124));
    cloth->SetTexture("_BaseMap", ink->Texture());
    cloth->SetTexture("_ProjectionMap", projectionLayer->Texture());
    cloth->SetFloat("_Weave", 160.f);
    burlap->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(L::kBurlapSize, L::kBurlapSize), cloth);

    // The glue layer just above the cloth on the camera's side, its mask and coverage counter.
    SceneObject* glue = s.CreateObject("GlueLayer", burlap);
    glue->transform.SetLocalPosition({0.f, 0.12f, 0.f});
    auto* glueTexture = glue->AddComponent<Engine::PaintableTexture>();
    glueTexture->SetBlank(L::kBurlapTexels / 2, L::kBurlapTexels / 2);
    auto* glueSurface = glue->AddComponent<Engine::PaintSurface>();
    // The glue covers the rug's area, not the whole burlap. The surface size must equal the size
    // of the plane drawn below, or strokes would land beside the place that was touched.
    glueSurface->size = {L::kRugSize, L::kRugSize};
    glueSurface->SetTarget(glueTexture);
    auto glueMaterial = Pictures::Solid("Glue", "glue", Rgb(255, 255, 255));
    glueMaterial->SetTexture("_BaseMap", glueTexture->Texture());
    glueMaterial->SetTexture("_DetailMap", Engine::DetailMaps::Pile());   // pools where it lies thicker
    glueMaterial->transparent = true;
    glue->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(L::kRugSize, L::kRugSize), glueMaterial);
    wood->glueCounter = glue->AddComponent<Engine::ColorCounter>();
    wood->glueColor = Engine::ColorTag{{1.f, 1.f, 1.f, 1.f}, 0.25f};
    // The mask works on the same texture the glue surface paints, so both change what the glue
    // material shows.
    SceneObject* mask = s.CreateObject("GlueMask", glue);
    wood->glueMask = mask->AddComponent<Engine::PaintMask>();
    wood->glueMask->SetTarget(glueTexture);

    // The rug on the frame's back, facing the camera once the frame has turned round.
    auto rugQuad = Engine::Primitives::Quad(L::kRugSize, L::kRugSize);
    // The slot is the address of a WoodFrame pointer, which lets the loop store each new renderer
    // straight into its field.
    struct Layer { const char* name; int layer; float scale; Engine::MeshRenderer** slot; };
    // The black background is 3.5% larger than the rug, so it shows as a rim of 1.75% of the rug's
    // size on each side.
    Layer layers[] = {{"RugBlackBg", L::kRugBlackBgLayer, 1.035f, &wood->rugBlackBg},
                      {"RugColorBg", L::kRugColorBgLayer, 1.f, &wood->rugColorBg},
                      {"RugSurface", L::kRugSurfaceLayer, 1.f, &wood->rugSurface}};
    // All three renderers share one quad and start with a null material, so a material has to be
    // set before they can show a rug.
    for (const Layer& layer : layers) {
        SceneObject* o = s.CreateObject(layer.name, root);
        o->transform.SetLocalPosition({0.f, 0.f, L::BackLayerZ(layer.layer)});
        o->transform.SetLocalEulerAngles({0.f, 180.f, 0.f});
        o->transform.SetLocalScale(glm::vec3(layer.scale, layer.scale, 1.f));
        *layer.slot = o->AddComponent<Engine::MeshRenderer>(rugQuad, nullptr);
    }
    return {wood, inkSurface, projectionSurface};
}

}  // namespace Kesto::MainGameAuthoring
