/*
 * Runs the registered tests with engine log printing set to Warning.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetPrintLevel(Engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
