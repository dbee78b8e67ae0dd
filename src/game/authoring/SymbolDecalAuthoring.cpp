/*
 * Builds a hidden, see-through square for a colour symbol, along with the mark component that
 * controls it. The mark sits on the root and the picture on a child, so hiding the picture leaves
 * the mark's own object active.
 */
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/authoring/Pictures.h"
#include "game/ui/ColourSymbolMark.h"

namespace Kesto::MainGameAuthoring {

UI::ColourSymbolMark* BuildSymbolDecal(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                                       float size, glm::vec2 offset) {
    Engine::SceneObject* root = scenes.CreateObject(name, parent);
    Engine::SceneObject* decal = scenes.CreateObject("Decal", root);
    // Facing the front camera, a little in front of the cloth and the aim's layer.
    decal->transform.SetLocalPosition({offset.x, offset.y, -0.03f});
    // Turns the plane's +Y towards -Z, where the front camera is.
    decal->transform.SetLocalEulerAngles({-90.f, 0.f, 0.f});
    auto material = Pictures::Solid((name + "Decal").c_str(), "unlit", Pictures::Rgb(255, 255, 255));
    material->transparent = true;
    decal->AddComponent<Engine::MeshRenderer>(Engine::Primitives::Plane(size, size), material);
    decal->SetActive(false);
    auto* mark = root->AddComponent<UI::ColourSymbolMark>();
    mark->symbol = decal;
    // The same material the renderer uses, so changes made through the mark appear on the decal.
    mark->material = material;
    mark->pictureSize = 128;
    return mark;
}

}  // namespace Kesto::MainGameAuthoring
