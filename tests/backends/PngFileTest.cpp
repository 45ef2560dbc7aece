/*
 * Checks that PngFile::Write either replaces a picture completely or leaves the old one readable.
 * It saves one picture, makes a second write fail midway through a substitute write operation,
 * then repeats it normally, loading the file after each attempt. Write returns an empty string on
 * success and the reason otherwise.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/backends/sdl/PngFile.h"

namespace {

namespace fs = std::filesystem;
using Engine::Sdl::PngFile;

// The caller owns the surface and must free it.
SDL_Surface* Filled(int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
}

// The picture that was there survives a disk that fills up halfway through the new one.
TEST(PngFile, AFullDiskLeavesTheOldPictureWholeAndAGoodWriteReplacesIt) {
    const fs::path path = fs::path(::testing::TempDir()) / "pngfile_shot.png";
    fs::remove(path);
    // The two pictures differ in size, so the width alone tells which one is on disk.
    SDL_Surface* old = Filled(8, 4, 0xFF00FF00u);
    SDL_Surface* next = Filled(16, 16, 0xFFFF0000u);
    ASSERT_EQ(PngFile::Write(old, path.string()), "");

    Engine::AtomicFile::Ops full;
    // The first call really writes half the data, and that short count makes the writer call again
    // for the rest; the second call then fails as a full disk would.
    full.write = [calls = 0](int fd, const void* data, size_t size) mutable -> ssize_t {
        if (calls++ == 0)
            return ::write(fd, data, size / 2);
        errno = ENOSPC;
        return -1;
    };
    EXPECT_EQ(PngFile::Write(next, path.string(), full), "write failed (No space left on device)");
    SDL_Surface* read = IMG_Load(path.c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(read->w, 8) << "still the old picture";
    SDL_FreeSurface(read);

    ASSERT_EQ(PngFile::Write(next, path.string()), "");
    read = IMG_Load(path.c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(read->w, 16);
    EXPECT_EQ(read->h, 16);
    SDL_FreeSurface(read);

    SDL_FreeSurface(old);
    SDL_FreeSurface(next);
    fs::remove(path);
}

}  // namespace
