// The player's saved data file (engine/Storage): any bytes on disk must load as a store or be
// set aside, and whatever loaded must come back unchanged after a save and a restart.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <variant>

#include "engine/Storage/FileKeyValueStore.h"
#include "fuzz/support/FuzzEnvironment.h"

namespace {

bool SameValue(const Engine::MemoryKeyValueStore::Value& a, const Engine::MemoryKeyValueStore::Value& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* f = std::get_if<float>(&a)) {
        // Bit for bit: a NaN must come back as a NaN and -0 as -0.
        const float g = std::get<float>(b);
        return std::memcmp(f, &g, sizeof g) == 0;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    namespace fs = std::filesystem;
    static const fs::path folder = Fuzz::FuzzEnvironment::MakeTempFolder("parcel-fuzz-store");
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    {
        std::ofstream out(folder / Engine::FileKeyValueStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    Engine::FileKeyValueStore store(folder);
    (void)store.GetInt("FirstLogin");
    (void)store.GetFloat("FirstLogin");
    (void)store.GetString("FirstLogin");
    if (!store.Save())
        std::abort();  // a writable folder must take any store we loaded
    const Engine::FileKeyValueStore again(folder);
    const auto& before = store.values();
    const auto& after = again.values();
    if (before.size() != after.size())
        std::abort();
    for (auto a = before.begin(), b = after.begin(); a != before.end(); ++a, ++b)
        if (a->first != b->first || !SameValue(a->second, b->second))
            std::abort();
    return 0;
}
