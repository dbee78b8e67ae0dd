#pragma once
#include <functional>

#include "game/tools/DraggablePathTracer.h"

namespace Kesto::Tools {

// The marker of the draw step: a path tracer along the rug's outline with the marker sound.
class MarkerTracer : public DraggablePathTracer {
public:
    std::function<void()> onFinishedCallback;

    Engine::Task<> Initialize() override;

protected:
    void StartTrace() override;
    void OnAllPathsTraced() override;
};

}  // namespace Kesto::Tools
