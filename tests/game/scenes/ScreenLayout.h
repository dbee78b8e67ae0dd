#pragma once
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace Testing {

// Where things are on the screen as the player sees them (pixels, origin bottom-left).
struct ScreenBox {
    glm::vec2 min{1e9f}, max{-1e9f};
    bool Empty() const { return min.x >= max.x || min.y >= max.y; }
    bool Overlaps(const ScreenBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    std::string Str() const { return fmt::format("[{:.0f}..{:.0f} x {:.0f}..{:.0f}]", min.x, max.x, min.y, max.y); }
};

// The box of a UI object's rectangle.
inline ScreenBox OfRect(const Engine::SceneObject* o) {
    const auto c = o->GetComponent<Engine::LayoutRect>()->WorldCorners();
    ScreenBox b;
    for (const auto& p : c) {
        b.min = glm::min(b.min, glm::vec2(p));
        b.max = glm::max(b.max, glm::vec2(p));
    }
    return b;
}

// The box of every mesh drawn under an object (or on the object only), through the main camera.
inline ScreenBox OfMeshes(Engine::Runtime& runtime, Engine::SceneObject* root, bool children = true) {
    ScreenBox box;
    const Engine::Camera* camera = Engine::Camera::Main(runtime);
    auto renderers = children ? root->GetComponentsInChildren<Engine::MeshRenderer>(true)
                              : root->GetComponents<Engine::MeshRenderer>();
    for (auto* r : renderers) {
        if (!r->mesh) continue;
        const glm::mat4& m = r->Object().transform.LocalToWorld();
        for (const auto& v : r->mesh->vertices) {
            const glm::vec3 s = camera->WorldToScreenPoint(glm::vec3(m * glm::vec4(v.position, 1.f)));
            box.min = glm::min(box.min, glm::vec2(s));
            box.max = glm::max(box.max, glm::vec2(s));
        }
    }
    return box;
}

// Every text on show under root that does not sit inside the picture behind it (the pill,
// card or panel it is written on: its nearest ancestor with an image), with room of a
// quarter of its font size at the sides; one line each. The texts are laid out as drawn.
inline std::vector<std::string> TextsOutsideTheirBoxes(Engine::Runtime& runtime, Engine::SceneObject* root) {
    runtime.Service<Engine::UiSystem>().DrawList();
    std::vector<std::string> out;
    for (auto* label : root->GetComponentsInChildren<Engine::TextLabel>(true)) {
        if (!label->IsActiveAndEnabled() || label->Glyphs().empty()) continue;
        const Engine::SceneObject* back = label->Object().Parent();
        while (back && !back->GetComponent<Engine::UiImage>()) back = back->Parent();
        if (!back) continue;
        const auto* rect = label->Object().GetComponent<Engine::LayoutRect>();
        const auto corners = rect->WorldCorners();
        const float perUnit = (corners[2].x - corners[0].x) / rect->Size().x;
        ScreenBox text;
        for (const auto& g : label->Glyphs()) {
            text.min = glm::min(text.min, glm::vec2(corners[0]) + g.min * perUnit);
            text.max = glm::max(text.max, glm::vec2(corners[0]) + g.max * perUnit);
        }
        const ScreenBox box = OfRect(back);
        const float room = 0.25f * label->FontSize() * perUnit;
        if (text.min.x < box.min.x + room || text.max.x > box.max.x - room || text.min.y < box.min.y ||
            text.max.y > box.max.y)
            out.push_back(fmt::format("\"{}\" {} on {} {}", label->Text(), text.Str(), back->Name(), box.Str()));
    }
    return out;
}

}  // namespace Testing
