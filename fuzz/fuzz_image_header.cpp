// Art read from content/ (a built PNG, or the SVG it came from): any bytes must give a size the
// game may decode or a problem, never a crash, and never a size beyond what the game will decode.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/Resources/Resources.h"
#include "fuzz/support/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Init();
    static const std::filesystem::path folder = Fuzz::FuzzEnvironment::MakeTempFolder("image-header");
    // The same bytes under both names: the header is told by its bytes, not by the file's name.
    for (const char* name : {"art.png", "art.svg"}) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        const auto header = Engine::Resources::ReadImageHeader(file);
        if (header.problem.empty() &&
            (header.width <= 0 || header.height <= 0 || header.width > Engine::Resources::kMaxImageSide ||
             header.height > Engine::Resources::kMaxImageSide ||
             int64_t{header.width} * header.height > Engine::Resources::kMaxImagePixels))
            std::abort();  // a size the decoder must never be handed
    }
    return 0;
}
