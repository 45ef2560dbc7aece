// Designer file: content/Configs/Task/ProgressActionList.json. Any bytes must give a config or a list of
// problems, never a crash.
#include "fuzz/support/FuzzEnvironment.h"
#include "game/Configs/ProgressActionFX/ProgressActionList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    (void)Olvan::Map::Configs::ProgressActionList::Parse(Fuzz::FuzzEnvironment::Text(data, size));
    return 0;
}
