#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz {

// A copy of content/ made of links to the shipped files, where single files can be replaced
// by the fuzz input while every other file stays the real one. Loaders that only take a path
// under the content root read the replaced file through the normal code path.
class ContentSandbox {
  public:
    // Mirrors `source` (the shipped content by default) and makes the copy the content root.
    ContentSandbox();
    explicit ContentSandbox(const std::filesystem::path& source);

    const std::filesystem::path& root() const { return _root; }

    // Puts `bytes` where content/<relativePath> is read from.
    void Write(std::string_view relativePath, std::string_view bytes) const;
    // Puts the shipped file back.
    void Restore(std::string_view relativePath) const;

  private:
    std::filesystem::path _source;
    std::filesystem::path _root;
};

}  // namespace Fuzz
