#pragma once
#include "engine/core/Component.h"

namespace Engine {

enum class UiKind { Rect, Canvas, Graphic, Group, Scroll, Grid, Button };

// Base of the UI components, so the layout pass tells them apart with one cast.
class UiElement : public Component {
public:
    explicit UiElement(UiKind kind) : kind_(kind) {}
    UiKind Kind() const { return kind_; }

private:
    UiKind kind_;
};

}  // namespace Engine
