/*
 * Builds tiny image and sound files in a temporary folder and checks how resources are found,
 * measured, cached and refused. The writers produce only as much of each format as a header reader
 * needs, so a test passing shows that sizes and lengths were taken without decoding. The fixture
 * points the shared search folders at its own tree and puts them back afterwards; the content
 * tests at the end do without it and look at the game's real art.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Log/Log.h"
#include "engine/Render/Sprite.h"
#include "engine/Resources/Resources.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes 13 and 10 in a PNG signature from being altered on platforms
    // that translate line ends.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first 24 bytes of a PNG: signature, IHDR length and type, width, height.
void WritePngHeader(const fs::path& file, uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(static_cast<uint8_t>(v >> shift));
    WriteBytes(file, b);
}

// The first page with a Vorbis id header, a page whose granule position is the frame count,
// and a last one on which no packet ends (granule -1), which the reader must look past.
void WriteOgg(const fs::path& file, uint8_t channels, uint32_t rate, uint64_t frames) {
    // Builds one Ogg page around a single packet. The granule position is written low byte first.
    auto page = [](uint64_t granule, std::vector<uint8_t> body) {
        std::vector<uint8_t> p = {'O', 'g', 'g', 'S', 0, 2};
        for (int i = 0; i < 8; ++i)
            p.push_back(static_cast<uint8_t>(granule >> (8 * i)));
        p.insert(p.end(), 12, 0);  // serial, sequence, checksum
        p.push_back(1);
        // One segment entry holds the whole length, so a body must stay below 255 bytes; those
        // used here have 30, 40 and 9.
        p.push_back(static_cast<uint8_t>(body.size()));
        p.insert(p.end(), body.begin(), body.end());
        return p;
    };
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, channels};
    for (int i = 0; i < 4; ++i)
        id.push_back(static_cast<uint8_t>(rate >> (8 * i)));
    // Pads to the 30 bytes that a Vorbis id header takes; the fields after the rate stay zero.
    id.resize(30, 0);
    std::vector<uint8_t> bytes = page(0, id);
    for (const auto& p :
         {page(frames, std::vector<uint8_t>(40, 7)), page(~uint64_t{0}, std::vector<uint8_t>(9, 7))})
        bytes.insert(bytes.end(), p.begin(), p.end());
    WriteBytes(file, bytes);
}

void WriteWav(const fs::path& file, uint16_t channels, uint32_t rate, uint32_t frames) {
    // Appends the lowest n bytes of v, low byte first, as WAV stores its numbers.
    auto le = [](std::vector<uint8_t>& b, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Two bytes a sample: 11025 frames in stereo make 44100 bytes.
    uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // What follows this field: 4 for WAVE, 24 for the format chunk, 12 for the LIST chunk and 8
    // for the data chunk's header, 48 in all, plus the samples.
    le(b, 36 + 4 + 8 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        b.push_back(static_cast<uint8_t>(c));
    le(b, 16, 4);
    le(b, 1, 2);
    le(b, channels, 2);
    le(b, rate, 4);
    le(b, rate * channels * 2, 4);
    le(b, channels * 2u, 2);
    le(b, 16, 2);
    // Moves the data chunk away from its usual offset, so a reader has to walk the chunks to find
    // it.
    for (char c : std::string("LIST"))
        b.push_back(static_cast<uint8_t>(c));  // a chunk to skip
    le(b, 4, 4);
    le(b, 0, 4);
    for (char c : std::string("data"))
        b.push_back(static_cast<uint8_t>(c));
    le(b, dataBytes, 4);
    b.resize(b.size() + dataBytes, 0);
    WriteBytes(file, b);
}

class ResourcesModel : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture never share files.
        root = fs::temp_directory_path() /
               ("parcel-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // The search folders are static and would otherwise stay changed for the tests that
        // follow.
        saved = Resources::searchFolders();
        // Order is precedence: a file in build wins over the same name in content.
        Resources::SetSearchFolders({root / "build", root / "content"});
    }
    void TearDown() override {
        Resources::SetSearchFolders(saved);
        fs::remove_all(root);
    }
    fs::path root;
    std::vector<fs::path> saved;
};

TEST_F(ResourcesModel, FindsPreparedPngFirstThenContent) {
    // The two files under one name differ in size, so the 256x128 below shows which of them was
    // taken.
    WritePngHeader(root / "build/Sprites/CartoonAvatars/Avatar_3.png", 256, 128);
    std::ofstream(root / "content/Sprites/CartoonAvatars/Avatar_3.svg")
        << "<svg width=\"10\" height=\"10\"/>";
    fs::create_directories(root / "content/Sprites/Map");
    // No width or height and a line break inside the tag: the size has to come from the viewBox.
    std::ofstream(root / "content/Sprites/Map/Tip.svg")
        << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"\n     viewBox=\"0 0 64 48\">";

    auto avatar = Resources::LoadSprite("Sprites/CartoonAvatars/Avatar_3");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->pixelWidth, 256);
    EXPECT_EQ(avatar->pixelHeight, 128);
    EXPECT_EQ(avatar->name, "Avatar_3");
    EXPECT_EQ(fs::path(avatar->texturePath), root / "build/Sprites/CartoonAvatars/Avatar_3.png");
    EXPECT_EQ(Resources::LoadSprite("Sprites/CartoonAvatars/Avatar_3"), avatar) << "cached";

    auto tip = Resources::LoadSprite("Sprites/Map/Tip");
    ASSERT_NE(tip, nullptr) << "an SVG not rasterised yet still loads";
    EXPECT_EQ(tip->pixelWidth, 64);
    EXPECT_EQ(tip->pixelHeight, 48);
}

TEST_F(ResourcesModel, MissingAndUnsafePathsAreNoneAndWarnedOnce) {
    // A valid image that does exist: "../secret" would reach it from build, so a null result means
    // the path was refused, not that nothing was there.
    WritePngHeader(root / "secret.png", 1, 1);
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Resources::LoadSprite("Sprites/CartoonAvatars/Avatar_99"), nullptr);
        EXPECT_EQ(Resources::LoadSprite("../secret"), nullptr);
        EXPECT_EQ(Resources::LoadSprite((root / "secret").string()), nullptr);
    }
    // Nine failed loads of three different paths, with one warning for each path.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    const std::string folders = (root / "build").string() + ", " + (root / "content").string();
    EXPECT_TRUE(log.Contains("Resources: no sprite \"Sprites/CartoonAvatars/Avatar_99\" in " + folders));

    // A file that is not a PNG is a clear warning, not a crash or a zero-sized sprite.
    WriteBytes(root / "content/Sprites/Broken.png", {'n', 'o', 'p', 'e'});
    log.Clear();
    EXPECT_EQ(Resources::LoadSprite("Sprites/Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Sizes are read from the header (no decoding) and checked before any decoder sees the file:
// the PNG cases are 24-byte headers, the SVGs a line of text, whatever size they claim.
TEST_F(ResourcesModel, ImagesBeyondTheGamesLargestArtAreRefusedFromTheirHeader) {
    using Type = Resources::ImageType;
    // The limits from both sides: 4096 * 2048 = 8388608 px is just allowed, 4096 * 2049 = 8392704
    // is not, and 65536 * 65536 would be 0 in 32-bit arithmetic. Units count 96 px to the inch, so
    // 300in is 28800, and 25.4mm and 72pt are both 96. A percentage gives way to the viewBox,
    // while em is refused.
    const struct {
        const char* name;
        uint32_t pngWidth, pngHeight;  // a PNG header, when svg is empty
        const char* svg;
        Type type;
        int width, height;  // 0: refused
        const char* says;   // part of the reason
    } cases[] = {
        {"city", 1280, 2240, "", Type::Png, 1280, 2240, ""},
        {"widest", 4096, 2048, "", Type::Png, 4096, 2048, ""},  // 8 Mpx exactly
        {"claims65536", 65536, 65536, "", Type::Png, 0, 0, "65536x65536 px, larger than any image"},
        {"side", 4097, 16, "", Type::Png, 0, 0, "4097x16 px"},
        {"budget", 4096, 2049, "", Type::Png, 0, 0, "at most 4096 px a side and 8388608 px in all"},
        {"empty", 0, 10, "", Type::Png, 0, 0, "too small"},
        {"svg", 0, 0, R"(<svg width="64" height="48"/>)", Type::Svg, 64, 48, ""},
        {"svgHuge", 0, 0, R"(<svg width="60000" height="60000"/>)", Type::Svg, 0, 0, "60000x60000 px"},
        {"svgBox", 0, 0, R"(<svg viewBox="0,0,30000,100"/>)", Type::Svg, 0, 0, "30000x100 px"},
        {"svgInches", 0, 0, R"(<svg width="300in" height="1in"/>)", Type::Svg, 0, 0, "28800x96 px"},
        {"svgPercent", 0, 0, R"(<svg width="100%" height="100%" viewBox="0 0 64 48"/>)", Type::Svg, 64, 48,
         ""},
        {"svgMm", 0, 0, R"(<svg width="25.4mm" height="72pt"/>)", Type::Svg, 96, 96, ""},
        {"svgEm", 0, 0, R"(<svg width="10em" height="10"/>)", Type::Svg, 0, 0, "not a length"},
        // Read as the rasteriser reads attributes: blanks around '=', the last of a name counts.
        {"svgSpaced", 0, 0, "<svg\n  width = \"60000\"\theight='8'>", Type::Svg, 0, 0, "60000x8 px"},
        {"svgTwice", 0, 0, R"(<svg width="8" height="8" width="60000">)", Type::Svg, 0, 0, "60000x8 px"},
        // The rasteriser takes every <svg> element's size, the last one winning.
        {"svgNested", 0, 0, R"(<svg width="8" height="8"><svg width="60000" height="60000"/></svg>)",
         Type::Svg, 0, 0, "more than one <svg>"},
        {"svgNoSize", 0, 0, R"(<svg><rect width="10" height="10"/></svg>)", Type::Svg, 0, 0,
         "size cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The SVG cases are saved as .png too, so the type can only be told from the content.
        const fs::path file = root / "content/Sprites" / (std::string(c.name) + ".png");
        if (*c.svg) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << c.svg;
        } else {
            WritePngHeader(file, c.pngWidth, c.pngHeight);
        }
        const Resources::ImageHeader image = Resources::ReadImageHeader(file);
        EXPECT_EQ(image.type, c.type) << "told by the bytes, not the name";
        if (c.width) {
            EXPECT_EQ(image.problem, "");
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.height, c.height);
        } else {
            EXPECT_NE(image.problem.find(c.says), std::string::npos) << image.problem;
        }
    }
    EXPECT_EQ(Resources::ReadImageHeader(root / "none.png").problem, "cannot be read");

    // A sprite of a refused image is missing, with one "file: problem" line.
    LogCapture log;
    // Reads the file the table left in the content folder; the second call must not warn again.
    EXPECT_EQ(Resources::LoadSprite("Sprites/claims65536"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Sprites/claims65536"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    // A search from the end limited to position 0 tests for a prefix: the line must start with the
    // file and its problem, whatever follows.
    EXPECT_EQ(log.entries().front().text.rfind((root / "content/Sprites/claims65536.png").string() +
                                                   ": 65536x65536 px, larger than any image",
                                               0),
              0u)
        << log.entries().front().text;
    EXPECT_NE(Resources::LoadSprite("Sprites/city"), nullptr);
}

TEST_F(ResourcesModel, AudioClipLengthFromTheWavHeader) {
    WriteWav(root / "content/Sounds/Coin.wav", 2, 22050, 11025);
    auto coin = Resources::LoadAudioClip("Sounds/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->channels, 2);
    EXPECT_EQ(coin->frequency, 22050);
    // 11025 frames at 22050 a second.
    EXPECT_FLOAT_EQ(coin->length(), 0.5f);
    EXPECT_EQ(fs::path(coin->path), root / "content/Sounds/Coin.wav");

    // Ogg Vorbis: the rate from the first page's id header, the frames from the last page.
    WriteOgg(root / "content/Sounds/Music.ogg", 1, 22050, 44100);
    auto music = Resources::LoadAudioClip("Sounds/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->channels, 1);
    // 44100 / 22050 = 2 s. Taking the granule of the very last page, which is -1, would give a
    // huge length instead.
    EXPECT_FLOAT_EQ(music->length(), 2.0f);

    {
        LogCapture log;
        WriteBytes(root / "content/Sounds/Broken.ogg", {'O', 'g', 'g', 'S'});
        auto broken = Resources::LoadAudioClip("Sounds/Broken");
        // A sound that is there but cannot be measured still gives a clip, with length 0; only a
        // missing one gives null.
        ASSERT_NE(broken, nullptr);
        EXPECT_FLOAT_EQ(broken->length(), 0.0f) << "left to the backend";
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }

    LogCapture log;
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/Nothing"), nullptr);
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/Nothing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(ResourcesContent, BuiltInArtIsFound) {
    // Sprites cached by earlier tests must not answer for the real folders.
    Resources::ClearCache();
    auto coin = Resources::LoadSprite("Sprites/Gallery/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_GT(coin->pixelWidth, 0);
}

// Every piece of the game's art passes the size check, and its SVG reads as the size the build
// rasterised it to: the check refuses broken files, never the art.
TEST(ResourcesContent, EveryShippedSvgReadsAsTheSizeOfItsBuiltPng) {
    int svgs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Resources::contentRoot() / "Sprites")) {
        if (entry.path().extension() != ".svg")
            continue;
        ++svgs;
        SCOPED_TRACE(entry.path().string());
        const Resources::ImageHeader svg = Resources::ReadImageHeader(entry.path());
        EXPECT_EQ(svg.problem, "");
        // The path is taken relative to the content root, so it keeps its leading Sprites folder
        // and lands at the same place under the built art.
        fs::path png = fs::path(PARCEL_ART_DIR) / fs::relative(entry.path(), Resources::contentRoot());
        png.replace_extension(".png");
        const Resources::ImageHeader built = Resources::ReadImageHeader(png);
        EXPECT_EQ(built.problem, "");
        EXPECT_EQ(built.type, Resources::ImageType::Png);
        EXPECT_EQ(svg.width, built.width);
        EXPECT_EQ(svg.height, built.height);
    }
    // Without this the test would pass on a folder with no SVG in it, having compared nothing.
    EXPECT_GT(svgs, 50);
}

}  // namespace
