#include "fuzz/support/FuzzEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include "engine/Log/Log.h"

namespace Fuzz {

namespace fs = std::filesystem;

namespace {

struct TempFolders {
    std::vector<fs::path> made;
    ~TempFolders() {
        for (const fs::path& p : made) {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    }
};

TempFolders& Folders() {
    static TempFolders folders;
    return folders;
}

}  // namespace

fs::path FuzzEnvironment::MakeTempFolder(std::string_view name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        std::abort();  // nothing to fuzz without a scratch folder
    Folders().made.emplace_back(pattern);
    return pattern;
}

void FuzzEnvironment::Init() {
    static const bool done = [] {
        // Loaders report problems as "file: field: problem"; the JSON library's own exception
        // text in a log line means one let a wrong type through unchecked, and a scene failed
        // to load over a typo. That counts as a finding like a crash.
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view line) {
            // Only the scene manager's own report counts: fuzzed text echoed in other lines
            // (a clip path, say) may contain anything.
            if (line.rfind("SceneManager: scene '", 0) == 0 &&
                line.find("[json.exception.") != std::string_view::npos) {
                std::fprintf(stderr, "unchecked JSON exception reached the log: %.*s\n",
                             static_cast<int>(line.size()), line.data());
                std::abort();
            }
        });
        const fs::path data = MakeTempFolder("parcel-fuzz-data");
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        return true;
    }();
    (void)done;
}

}  // namespace Fuzz
