#pragma once
#include <array>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/ui/UiImage.h"

namespace Engine {
class UiButton;
}

namespace Kesto::UI {

// An on/off switch: a knob on a track. Initialize shows the stored setting and wires the
// button; a tap flips what the switch shows, and the subclass flips the setting. The button is
// all of what looks like the switch (its row: caption, track and knob), so a tap anywhere on
// it counts, not only one on the small knob.
class ToggleBase : public Engine::Component {
public:
    std::array<Engine::Sprite, 2> handles;       // the knob: 0 off, 1 on
    std::array<Engine::Sprite, 2> backgrounds;   // the track: 0 off, 1 on
    Engine::UiButton* handleButton = nullptr;    // takes the tap; it is the knob unless knob is set
    Engine::UiImage* knob = nullptr;             // moves and shows the knob sprite (none: the button's own image)
    Engine::UiImage* backgroundImage = nullptr;
    glm::vec3 offPos{0.f};                       // the knob's local position when off
    glm::vec3 onPos{0.f};
    bool isOn = false;

    void Initialize();
    // Shows a state: knob position and sprites.
    void On(bool value);

protected:
    // Flips the switch and plays the tap.
    virtual void ToggleStatus();
    // The stored setting.
    virtual bool GetCurrentStatus() = 0;

private:
    Engine::Connection click_;
};

}  // namespace Kesto::UI
