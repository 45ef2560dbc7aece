#pragma once

#include <filesystem>
#include <memory>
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
// stay inside the folders: absolute paths and ".." are refused like missing ones.
class Resources {
  public:
    static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // WAV or OGG. A WAV's length comes from its header; an OGG's is left to the backend (0).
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
