#pragma once

#include <string>

struct SDL_Surface;

namespace Engine::Sdl {

// Art files decoded safely: only once their header has passed the size check of
// Resources::ReadImageHeader, and by the decoder of the type that header names. Left to
// itself SDL_image would guess the type from the bytes on its own and decode whatever size
// the file claims.
class ImageFile {
  public:
    // The decoded picture (the caller frees it), or null with `error` as "file: problem".
    static SDL_Surface* Load(const std::string& path, std::string& error);
};

}  // namespace Engine::Sdl
