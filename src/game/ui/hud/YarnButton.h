#pragma once
#include <functional>
#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/ui/ColourSymbolMark.h"

namespace Kesto::UI {

// One colour button of the yarn selector (the pool entry "YarnButton"): its body shows the
// yarn, its finger hint shows while it is the one to tap, its symbol mark names the colour.
// Every button answers a tap: the one to pick picks, any other shakes its head.
class YarnButton : public Engine::Component {
public:
    Engine::UiButton* button = nullptr;
    Engine::UiImage* bodyImage = nullptr;
    Engine::SceneObject* finger = nullptr;
    ColourSymbolMark* symbol = nullptr;   // optional

    // Whether this is the yarn to pick now (its finger hint shows).
    void IsInteractable(bool on);
    bool IsInteractable() const { return pickable_; }
    void Color(glm::vec4 color);
    // Not the one to pick, in that colour and with its symbol. A tap on it while it is the one
    // makes it unpickable, runs onTap, plays the button feedback and sends "select_yarn_color"
    // with index for the next update; a tap while it is not runs onWrong. A button reused from
    // the pool answers only to its latest Initialize.
    void Initialize(int index, glm::vec4 color, std::function<void()> onTap, std::function<void()> onWrong = {});
    int Index() const { return index_; }
    // A short shake from side to side: not this one.
    void Shake();
    // A bounce of the button and its finger: this one.
    void Beckon();
    static constexpr float kShakeSeconds = 0.3f;

private:
    int index_ = -1;
    bool pickable_ = false;
    Engine::Tween shake_;
    Engine::Tween beckon_;
    Engine::Connection click_;
};

}  // namespace Kesto::UI
