#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// A step with a free tool (the glue brush, the shaver): when the rubbing hint shows, the finger
// goes down on the tool and drags it, row by row, over the surface it must cover, until the
// progress bar is full. It steers by where it sees the tool against where it wants it.
class RubAutoplay : public StepAutoplay {
public:
    // step: named in the log; tool: the tool's object; surface: the plane it rubs (a 9 x 9
    // square in its object's local XZ plane, as the glue layer and the rug lie).
    RubAutoplay(std::string step, std::string tool, std::string surface);

    bool Sees(const AutoplayHand& hand) const override;
    void Begin() override;
    void Play(AutoplayHand& hand) override;

private:
    std::string step_, tool_, surface_;
    std::vector<glm::vec3> targets_;   // in the surface's local space
    size_t next_ = 0;
    glm::vec2 lastMove_{0.f};   // screen pixels
    bool rubbing_ = false;
    bool announced_ = false;
};

// Whether the step progress bar shows and is full, as the player sees its fill.
bool ProgressBarFull(const AutoplayHand& hand);

}  // namespace Kesto
