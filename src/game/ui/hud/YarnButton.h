#pragma once
#include <functional>
#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/ui/ColourSymbolMark.h"

namespace Kesto::UI {

// One colour button of the yarn selector (the pool entry "YarnButton"): its body shows the
// yarn, its finger hint shows while it is the one to tap, its symbol mark names the colour.
class YarnButton : public Engine::Component {
public:
    Engine::UiButton* button = nullptr;
    Engine::UiImage* bodyImage = nullptr;
    Engine::SceneObject* finger = nullptr;
    ColourSymbolMark* symbol = nullptr;   // optional

    void IsInteractable(bool on);
    bool IsInteractable() const { return button && button->Interactable(); }
    void Color(glm::vec4 color);
    // Not tappable, in that colour and with its symbol; a tap makes it untappable, runs onTap, plays the button
    // feedback and sends "select_yarn_color" with index for the next update. A button
    // reused from the pool answers only to its latest Initialize.
    void Initialize(int index, glm::vec4 color, std::function<void()> onTap);
    int Index() const { return index_; }

protected:
    void OnDestroy() override;

private:
    int index_ = -1;
    int listener_ = 0;
    std::weak_ptr<void> buttonLife_;   // the button may go first when the object is destroyed
};

}  // namespace Kesto::UI
