#pragma once
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Kesto::Tools {

// Keeps one material per yarn colour for a yarn mesh (a spool, a strand) and switches the
// mesh between them. The copies are its own and go with it.
class YarnBody : public Engine::Component {
public:
    Engine::MaterialPtr yarnBodyMaterial;
    std::string yarnMaterialColorParameter = "_BaseColor";
    Engine::MeshRenderer* meshRenderer = nullptr;

    void Initialize(const std::vector<glm::vec4>& colors);
    // An index outside the colours leaves the mesh as it is.
    void OnColorChange(int index);
    void Feedbacks() {}
    const std::vector<Engine::MaterialPtr>& Materials() const { return mats; }

protected:
    void OnDestroy() override { mats.clear(); }

private:
    std::vector<Engine::MaterialPtr> mats;
};

}  // namespace Kesto::Tools
