/*
 * Mirrors a content folder as real directories with a symlink for each file, then points the
 * engine's content root at the mirror. Write swaps one link for a regular file, and Restore links
 * the source file back. Until Restore runs, later loads keep reading the replacement.
 */
#include "fuzz/support/ContentSandbox.h"

#include <cstdlib>
#include <fstream>

#include "engine/Resources/Resources.h"
#include "fuzz/support/FuzzEnvironment.h"

namespace Fuzz {

namespace fs = std::filesystem;

ContentSandbox::ContentSandbox() : ContentSandbox(Engine::Resources::contentRoot()) {}

// The source is made absolute because a relative link target would resolve from the link's own
// folder.
ContentSandbox::ContentSandbox(const fs::path& source)
    : _source(fs::absolute(source)), _root(FuzzEnvironment::MakeTempFolder("parcel-fuzz-content")) {
    for (const auto& entry : fs::recursive_directory_iterator(_source)) {
        const fs::path target = _root / fs::relative(entry.path(), _source);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
    Engine::Resources::SetContentRoot(_root);
}

void ContentSandbox::Write(std::string_view relativePath, std::string_view bytes) const {
    const fs::path target = _root / relativePath;
    std::error_code ec;
    fs::remove(target, ec);  // a link to the shipped file must not be written through
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

void ContentSandbox::Restore(std::string_view relativePath) const {
    const fs::path target = _root / relativePath;
    std::error_code ec;
    // Creating a link throws if the name is taken, so the replacement goes first.
    fs::remove(target, ec);
    fs::create_symlink(_source / relativePath, target);
}

}  // namespace Fuzz
