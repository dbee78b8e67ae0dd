// An --input script parsed, and its events played into a runtime.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::Runtime runtime;
    Engine::InputScript script;
    std::string error;
    if (script.Parse(std::string(reinterpret_cast<const char*>(data), size), error))
        for (long f = 1; f <= std::min<long>(script.LastFrame(), 100); ++f) script.Apply(f, runtime);
    return 0;
}
