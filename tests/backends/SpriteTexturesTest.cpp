/*
 * Writes five small files to a temporary folder and asks one SpriteTextures on the fixture's
 * renderer for the texture of each. A table drives the checks: a row of width 0 must give a null
 * texture and exactly one warning starting with the file's path, any other row an 8x4 texture and
 * an empty log. The files must be written and closed before the loop looks them up by path.
 */
#include "engine/backends/sdl/SpriteTextures.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "engine/Log/Log.h"
#include "engine/Render/Sprite.h"

namespace {

namespace fs = std::filesystem;

// A sprite's file is decoded only after its header passed the size check, and by the decoder
// its bytes name: the sizes a sprite was made with (from the same file, earlier) are not trusted.
TEST_F(SdlFixture, SpriteTexturesDecodeOnlyImagesOfASaneSize) {
    const fs::path folder = fs::path(::testing::TempDir()) / "parcel-sprite-textures";
    // A failed ASSERT returns before the cleanup at the end, so leftovers of such a run are
    // cleared here.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Only the signature and the start of the IHDR chunk, with no pixel data. Sizes are
    // big-endian, so 0, 1, 0, 0 reads as 1 * 65536.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                      'R',  0,   1,   0,   0,    0,    1,    0,    0, 8, 6, 0,  0,   0};
    std::ofstream(folder / "claims65536.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(folder / "huge.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="60000" height="60000"/>)";
    std::ofstream(folder / "bitmap.png") << "BM a bitmap, which SDL_image would decode at any size it claims";
    const char* small = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">)"
                        R"(<rect width="8" height="4" fill="#ff0000"/></svg>)";
    std::ofstream(folder / "small.svg") << small;
    std::ofstream(folder / "svgNamedPng.png") << small;

    const struct {
        const char* file;
        int width;  // 0: drawn as missing
        const char* says;
    } cases[] = {
        {"claims65536.png", 0, ": 65536x65536 px, larger than any image the game draws"},
        {"huge.svg", 0, ": 60000x60000 px, larger than any image the game draws"},
        {"bitmap.png", 0, ": not a PNG or SVG image"},
        {"small.svg", 8, ""},
        {"svgNamedPng.png", 8, ""},
    };
    Engine::Sdl::SpriteTextures textures(backend->display().renderer());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        auto sprite = Engine::Sprite::Create(c.file, path, 8, 4);
        // Made anew for each row, so the counts below cover this file alone.
        Engine::LogCapture log;
        const auto& texture = textures.Get(*sprite);
        if (c.width) {
            ASSERT_NE(texture.texture, nullptr);
            EXPECT_EQ(texture.width, 8);
            EXPECT_EQ(texture.height, 4);
            EXPECT_EQ(log.entries().size(), 0u);
        } else {
            EXPECT_EQ(texture.texture, nullptr);
            ASSERT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
            // rfind from position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(log.entries().front().text.rfind(path + c.says, 0), 0u) << log.entries().front().text;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
