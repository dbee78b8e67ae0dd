/*
 * Builds one tinted material copy per colour, in the order given, so a colour's index picks its
 * copy.
 */
#include "game/tools/YarnBody.h"

namespace Kesto::Tools {

void YarnBody::Initialize(const std::vector<glm::vec4>& colors) {
    // Cleared before the template check: without a template, every later index is out of range.
    mats.clear();
    if (!yarnBodyMaterial) return;
    for (const glm::vec4& c : colors) {
        Engine::MaterialPtr m = yarnBodyMaterial->Instantiate();
        m->SetColor(yarnMaterialColorParameter, c);
        mats.push_back(std::move(m));
    }
}

void YarnBody::OnColorChange(int index) {
    if (!meshRenderer || index < 0 || index >= static_cast<int>(mats.size())) return;
    meshRenderer->SetMaterial(mats[static_cast<size_t>(index)]);
}

}  // namespace Kesto::Tools
