#pragma once

#include <string>

#include "engine/Storage/AtomicFile.h"

struct SDL_Surface;

namespace Engine::Sdl {

// Pictures saved as PNG files whole or not at all. SDL_image's own file writer writes in place
// and does not see a failed write, so a full disk used to leave a torn picture where a good one
// had been; here the picture is encoded in memory and the file written by AtomicFile.
class PngFile {
  public:
    // Empty when `path` now holds the picture; otherwise why not (the old file, if any, is
    // left as it was).
    static std::string Write(SDL_Surface* picture, const std::string& path,
                             const AtomicFile::Ops& ops = AtomicFile::SystemOps());
    // The PNG bytes of the picture; empty with `error` set when it cannot be encoded.
    static std::string Encode(SDL_Surface* picture, std::string& error);
};

}  // namespace Engine::Sdl
