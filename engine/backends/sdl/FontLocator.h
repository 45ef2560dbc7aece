#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine::Sdl {

// The two faces the game uses: DejaVu Sans for body text, DejaVu Sans Bold for numbers and
// buttons.
enum class FontFace { Regular, Bold };

// Finds the font files at run time: a copy under content/fonts wins (a packaged build ships
// one), else the Debian package's folder.
class FontLocator {
  public:
    // Folders searched, in order. Defaults to content/fonts and the system DejaVu folder.
    explicit FontLocator(std::vector<std::string> folders = DefaultFolders());

    static std::vector<std::string> DefaultFolders();
    static const char* FileName(FontFace face);

    // The first existing file for the face, or none.
    std::optional<std::string> Find(FontFace face) const;

    // Both faces, or the error a player sees: which file is missing, where it was looked
    // for and how to install it.
    struct Result {
        std::string regular;
        std::string bold;
        std::string error;  // empty when both were found
    };
    Result FindAll() const;

  private:
    std::vector<std::string> _folders;
};

}  // namespace Engine::Sdl
