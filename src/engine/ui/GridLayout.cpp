/*
 * Writes anchors, size and position into the LayoutRect of each child that takes a cell, and keeps
 * the grid registered with the UiSystem while it is enabled.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void GridLayout::OnEnable() { GetRuntime().Service<UiSystem>().Register(this); }

void GridLayout::OnDisable() {
    // FindService may give null, in which case there is nothing to unregister from.
    if (auto* ui = GetRuntime().FindService<UiSystem>()) ui->Unregister(this);
}

void GridLayout::Apply() {
    SceneObject& self = Object();
    int cell = 0;
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        SceneObject* child = self.Child(i);
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        auto* rect = child->GetComponent<LayoutRect>();
        if (!rect) continue;
        const int col = cell % columns_;
        const int row = cell / columns_;
        // Counted only after the checks above, so a skipped child leaves no gap.
        ++cell;
        const glm::vec2 topLeft(padding_.left + static_cast<float>(col) * (cellSize_.x + spacing_.x),
                                -padding_.top - static_cast<float>(row) * (cellSize_.y + spacing_.y));
        const glm::vec2 pivot = rect->Pivot();
        rect->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        rect->SetSizeDelta(cellSize_);
        // With three columns, cells of 100, spacing 10 and no padding, cell 4 has its corner at
        // (110, -110); a centred pivot then lands at (160, -160).
        rect->SetAnchoredPosition({topLeft.x + cellSize_.x * pivot.x, topLeft.y - cellSize_.y * (1.f - pivot.y)});
    }
}

}  // namespace Engine
