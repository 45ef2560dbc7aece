/*
 * Encodes an SDL surface as PNG in memory, then hands the finished bytes to AtomicFile. Encode
 * keeps a PngBuffer on its stack and wraps it in a hand-made SDL stream that SDL_image writes
 * through. Write goes near the path only once Encode has returned bytes, so an encoding failure
 * leaves the disk untouched.
 */
#include "engine/backends/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Engine::Sdl {

namespace {

// An SDL stream into a growing string, for SDL_image to encode into.
struct PngBuffer {
    std::string bytes;
    size_t at = 0;
};

// The stream holds a bare pointer to the buffer, so the buffer must outlive the stream.
PngBuffer& BufferOf(SDL_RWops* rw) {
    return *static_cast<PngBuffer*>(rw->hidden.unknown.data1);
}

SDL_RWops* OpenPngBuffer(PngBuffer& buffer) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &buffer;
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(BufferOf(c).bytes.size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        PngBuffer& b = BufferOf(c);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                    : static_cast<Sint64>(b.bytes.size());
        // SDL_SetError returns -1, so the caller sees a failed seek and the position stays put.
        // Seeking past the end is allowed: the next write fills the gap with zero bytes.
        if (base + offset < 0)
            return SDL_SetError("seek before the start of the picture");
        b.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(b.at);
    };
    rw->read = [](SDL_RWops* c, void* out, size_t size, size_t count) -> size_t {
        PngBuffer& b = BufferOf(c);
        if (size == 0 || b.at >= b.bytes.size())
            return 0;
        // Only whole items are read: with 10 bytes left and items of 4, two items (8 bytes) are
        // copied.
        const size_t whole = std::min(count, (b.bytes.size() - b.at) / size);
        std::memcpy(out, b.bytes.data() + b.at, whole * size);
        b.at += whole * size;
        return whole;
    };
    rw->write = [](SDL_RWops* c, const void* in, size_t size, size_t count) -> size_t {
        PngBuffer& b = BufferOf(c);
        const size_t n = size * count;
        // Grows only when the write passes the end, so writing after a seek back overwrites in
        // place and keeps the length.
        if (b.at + n > b.bytes.size())
            b.bytes.resize(b.at + n);
        std::memcpy(b.bytes.data() + b.at, in, n);
        b.at += n;
        return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

std::string PngFile::Encode(SDL_Surface* picture, std::string& error) {
    PngBuffer buffer;
    SDL_RWops* rw = picture ? OpenPngBuffer(buffer) : nullptr;
    if (!rw) {
        error = picture ? std::string("cannot encode the picture: ") + SDL_GetError() : "there is no picture";
        return {};
    }
    // With freedst set SDL_image closes the stream, which runs the close callback above, so `rw`
    // must not be used after this call.
    if (IMG_SavePNG_RW(picture, rw, /*freedst=*/1) != 0 || buffer.bytes.empty()) {
        error = std::string("cannot encode the picture as PNG: ") + IMG_GetError();
        return {};
    }
    return std::move(buffer.bytes);
}

std::string PngFile::Write(SDL_Surface* picture, const std::string& path, const AtomicFile::Ops& ops) {
    std::string error;
    const std::string png = Encode(picture, error);
    if (png.empty())
        return error;
    // A picture is for anyone to look at, unlike saved data.
    return AtomicFile::Write(path, png, 0666, ops);
}

}  // namespace Engine::Sdl
