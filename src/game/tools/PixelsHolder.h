#pragma once
#include <vector>

#include "engine/core/Component.h"

class YarnPixel;

namespace Kesto::Tools {

// A group of pre-placed, hidden yarn pixels of one colour, in reveal order; the gun
// shows them one by one (or all at once when the level skips the reveal).
class PixelsHolder : public Engine::Component {
public:
    int colorIndex = 0;
    std::vector<YarnPixel*> pixles;

    // Hides every pixel and gives it the holder pixel scale.
    void Initialize();
    // Shows every pixel, in list order.
    void RevealAll();

protected:
    void OnCreate() override;
};

}  // namespace Kesto::Tools
