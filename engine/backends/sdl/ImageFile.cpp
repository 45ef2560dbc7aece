/*
 * Loads a PNG or SVG file into an SDL surface once its header has passed; on failure it answers
 * null, with the path and the reason in `error`.
 */
#include "engine/backends/sdl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Resources/Resources.h"

namespace Engine::Sdl {

SDL_Surface* ImageFile::Load(const std::string& path, std::string& error) {
    const Resources::ImageHeader header = Resources::ReadImageHeader(path);
    if (!header.problem.empty()) {
        error = path + ": " + header.problem;
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* picture =
        header.type == Resources::ImageType::Png ? IMG_LoadPNG_RW(file) : IMG_LoadSVG_RW(file);
    // The loaders leave the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(file);
    if (!picture)
        error = path + ": " + IMG_GetError();
    return picture;
}

}  // namespace Engine::Sdl
