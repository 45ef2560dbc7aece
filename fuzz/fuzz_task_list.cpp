// Designer file: content/Configs/Task/TaskList.json. Any bytes must give a config or a list of problems,
// never a crash.
#include "fuzz/support/FuzzEnvironment.h"
#include "game/Configs/Task/TaskListConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    (void)Olvan::Map::Configs::TaskListConfig::Parse(Fuzz::FuzzEnvironment::Text(data, size));
    return 0;
}
