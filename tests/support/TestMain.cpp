#include <gtest/gtest.h>

#include "engine/Log/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that care about log lines capture them; the rest stay quiet.
    Engine::Log::SetSink(Engine::Log::StderrSink(Engine::LogLevel::Error));
    return RUN_ALL_TESTS();
}
