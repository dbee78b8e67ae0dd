#pragma once
#include <glm/vec2.hpp>

#include "engine/ui/UiElement.h"

namespace Engine {

// Places the active children of its object in rows of a fixed column count, in child order,
// from the upper-left corner of its rectangle: cell i at column i % columns, row i / columns.
// Children get top-left anchors and the cell size; inactive children take no cell.
class GridLayout : public UiElement {
public:
    struct Padding {
        float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    };

    GridLayout() : UiElement(UiKind::Grid) {}

    glm::vec2 CellSize() const { return cellSize_; }
    void SetCellSize(glm::vec2 s) { cellSize_ = s; }
    glm::vec2 Spacing() const { return spacing_; }
    void SetSpacing(glm::vec2 s) { spacing_ = s; }
    int Columns() const { return columns_; }
    void SetColumns(int n) { columns_ = n < 1 ? 1 : n; }
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(const Padding& p) { padding_ = p; }

    // Positions the children now (the layout pass also does this every frame).
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 cellSize_{100.f};
    glm::vec2 spacing_{0.f};
    int columns_ = 1;
    Padding padding_;
};

}  // namespace Engine
