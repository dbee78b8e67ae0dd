#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace Engine {
class TextLabel;
}

namespace Kesto::UI {

// A short message over whatever scene shows, for what the player must be told (a level that
// could not be read, where a picture went). It sits in a band at the top of the safe area,
// clear of the middle of the screen where the scenes show their rug and customer, on a
// persistent canvas made on first use, above every other canvas; it catches no touches and
// hides itself after `seconds`.
class Notice : public Engine::Component {
public:
    float seconds = 4.f;

    // Shows text now (replacing a message still shown) and returns the notice.
    static Notice& Show(Engine::Runtime& runtime, const std::string& text);
    // The notice of this runtime, or nullptr before the first Show.
    static Notice* Find(Engine::Runtime& runtime);

    bool IsShowing() const;
    const std::string& Text() const { return text_; }

protected:
    void OnUpdate() override;

private:
    Engine::TextLabel* label_ = nullptr;
    Engine::SceneObject* panel_ = nullptr;
    std::string text_;
    float left_ = 0.f;
};

}  // namespace Kesto::UI
