/*
 * Looks for the two font files and answers their paths, or a message to show when one is missing.
 * FindAll runs Find for each face, and Find tries the folders in the order the constructor got
 * them, so an earlier folder wins.
 */
#include "engine/backends/sdl/FontLocator.h"

#include <filesystem>
#include <system_error>

namespace Engine::Sdl {

namespace {
constexpr const char* kSystemDejaVu = "/usr/share/fonts/truetype/dejavu";
}

FontLocator::FontLocator(std::vector<std::string> folders) : _folders(std::move(folders)) {}

std::vector<std::string> FontLocator::DefaultFolders() {
    std::vector<std::string> folders;
#ifdef PARCEL_CONTENT_DIR
    folders.push_back(std::string(PARCEL_CONTENT_DIR) + "/fonts");
#endif
    folders.push_back(kSystemDejaVu);
    return folders;
}

const char* FontLocator::FileName(FontFace face) {
    return face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

std::optional<std::string> FontLocator::Find(FontFace face) const {
    for (const auto& folder : _folders) {
        std::filesystem::path p = std::filesystem::path(folder) / FileName(face);
        // With an error code the test answers false instead of throwing, so a folder that cannot
        // be read is passed over like a missing one.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec))
            return p.string();
    }
    return std::nullopt;
}

FontLocator::Result FontLocator::FindAll() const {
    Result r;
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        auto found = Find(face);
        if (!found) {
            // Name the folder a player can check: the last one searched is the system one.
            std::string where = _folders.empty() ? std::string(kSystemDejaVu) : _folders.back();
            r.error = std::string("Font not found: ") + where + "/" + FileName(face) +
                      " (install it with: sudo apt-get install fonts-dejavu-core)";
            // Stops at the first missing face. Regular is looked up first, so r.regular may be
            // filled although r.error is set.
            return r;
        }
        (face == FontFace::Bold ? r.bold : r.regular) = *found;
    }
    return r;
}

}  // namespace Engine::Sdl
