#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AudioClip;
class Sprite;

// Built-in art and sound, found by path without extension under the art folders:
// Resources::LoadSprite("Sprites/CartoonAvatars/Avatar_3").
//
// Art is drawn as SVG under content/ and rasterised to PNG by the build into
// <build>/content/; the folders are searched in order, the build's prepared folder first,
// then content/ itself (a PNG there, or the SVG as a last resort). A sprite's pixel size is
// read from its PNG header (or the SVG's width and height), so nothing is decoded here.
//
// Missing files answer null and are warned about once per path, not on every call. Paths
// stay inside the folders: absolute paths and ".." are refused like missing ones. So are images
// too big to be the game's art (see kMaxImageSide), with a "file: problem" warning: the sprite
// is drawn as missing and the game goes on.
class Resources {
  public:
    // The largest image the game lets a decoder see. Its biggest art is the city background,
    // 1280x2240 px (2.9 Mpx). 4096 px a side is the texture size every phone's GPU takes, nearly
    // twice the background's height; 8 Mpx is 32 MB of pixels (twice that while SDL converts
    // them), nearly three times the background. Anything beyond is not art of ours but a broken
    // or hostile file: a PNG header claiming 65,536 px a side makes the decoder take 17 GB
    // before failing, and an SVG rasterised at 24,000 px a side crashes it.
    static constexpr int kMaxImageSide = 4096;
    static constexpr int64_t kMaxImagePixels = 8 * 1024 * 1024;

    // What an image file's first bytes say (its name is not trusted; neither is it by the
    // decoder): a PNG's header, or an SVG's size as the rasteriser reads it, in pixels.
    enum class ImageType { None, Png, Svg };
    struct ImageHeader {
        ImageType type = ImageType::None;
        int width = 0;
        int height = 0;
        std::string problem;  // empty when the image may be decoded
    };
    static ImageHeader ReadImageHeader(const std::filesystem::path& file);

    static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // WAV or OGG, its length read from the file's header (0 when the header cannot be read).
    static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);

    // The folders searched, in order. Defaults to the build's prepared folder and content/.
    static const std::vector<std::filesystem::path>& searchFolders();
    static void SetSearchFolders(std::vector<std::filesystem::path> folders);
    // content/ as built in, or as moved at run time (the prepared folder stays first).
    static std::filesystem::path contentRoot();
    static void SetContentRoot(const std::filesystem::path& root);

    // A file by path without extension, trying the extensions in order in each folder; empty when none.
    static std::filesystem::path Find(std::string_view path,
                                      std::initializer_list<std::string_view> extensions);

    // Forgets cached sprites and clips and which paths were warned about.
    static void ClearCache();
};

}  // namespace Engine
