#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

// Draws a mesh with its object's world transform. Renderers sharing a mesh and a
// material are drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)) { materials.push_back(std::move(material)); }

    MeshPtr mesh;
    // One material draws the whole mesh; more draw it again, one pass each.
    std::vector<MaterialPtr> materials;
    // Multiplies the material's colour for this object only (keeps instancing).
    glm::vec4 tint{1.f};
    // A number in [0, 1) for shaders that vary each object's look from its neighbours'
    // (the yarn shader's shade, height and lie); keeps instancing too.
    float variation = 0.f;
    // Transparent and flat on the ground under everything else (a ground shadow): drawn before
    // the other transparent objects, in one instanced call with those sharing its mesh and material.
    bool onGround = false;

    MaterialPtr GetMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetMaterial(MaterialPtr m) {
        if (materials.empty()) materials.push_back(std::move(m));
        else materials.front() = std::move(m);
    }

    int registrySlot = -1;   // owned by RenderRegistry

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
