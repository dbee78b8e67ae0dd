#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"

int main() {
    Engine::Runtime runtime;
    Engine::HeadlessPlatform platform(runtime);
    platform.Run(1);
    std::printf("Kesto: the engine booted headless; the window comes with the renderer.\n");
    return 0;
}
