#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutRect.h"

namespace Kesto::UI {

// Keeps a screen panel inside the device's safe area, applied once when the panel starts.
class PinToSafeArea : public Engine::Component {
public:
    glm::vec4 lastSafeArea{0.f};   // x, y, width, height in screen pixels
    Engine::LayoutRect* parentRectTransform = nullptr;

    void ApplySafeArea();

protected:
    void OnStart() override;

private:
    glm::vec4 CurrentSafeArea() const;
};

}  // namespace Kesto::UI
