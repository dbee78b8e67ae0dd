/*
 * Keeps a line renderer's points on a set of moving transforms, with one fixed point at the end.
 * Initialize() must come first, since the per-frame update does nothing without it; the update
 * then copies the transforms' positions into the line. Colour takes a separate path, from a bus
 * message straight to the line's material.
 */
#include "game/tools/YarnLineDrawer.h"

#include "engine/core/Material.h"
#include "game/core/Events.h"

namespace Kesto::Tools {

void YarnLineDrawer::Initialize(const std::vector<glm::vec4>& levelColors, glm::vec3 lastYarnPos,
                                const std::vector<Engine::Transform*>& points) {
    pointTransforms = points;
    colors = levelColors;
    if (line) line->points.assign(points.size() + 1, lastYarnPos);
    // A second Initialize() keeps the existing listener instead of adding another.
    if (!selected_.Connected())
        selected_ = Engine::MessageBus::Of(GetRuntime()).Listen(Events::YARN_COLOR_SELECTED,
                                                                [this](Engine::Message& m) { OnYarnSelected(m); }, LifeToken());
    if (line && line->material && !colors.empty()) line->material->SetColor("_BaseColor", colors.front());
    endPosition = lastYarnPos;
    isInitialized = true;
}

void YarnLineDrawer::CleanUp() {
    isInitialized = false;
    if (line) line->points.clear();
}

void YarnLineDrawer::OnYarnSelected(Engine::Message& message) {
    message.handled = true;
    // A message without a number reads as -1 and is rejected by the range check below.
    const int index = message.Int(-1);
    // A colour the level does not have leaves the line as it is.
    if (index < 0 || index >= static_cast<int>(colors.size()) || !line || !line->material) return;
    line->material->SetColor("_BaseColor", colors[static_cast<size_t>(index)]);
}

void YarnLineDrawer::OnAfterUpdate() {
    if (!isInitialized || !line) return;
    const size_t n = pointTransforms.size();
    if (line->points.size() != n + 1) line->points.resize(n + 1);
    // The transforms are held as plain pointers, so they must stay alive until CleanUp().
    for (size_t i = 0; i < n; ++i) line->points[i] = pointTransforms[i]->Position();
    line->points[n] = endPosition;
}

}  // namespace Kesto::Tools
