/*
 * Checks output paths before a run, writes the results through the atomic file writer, and gathers
 * the content files that shape the pacing into one JSON object. Failures are reported as values,
 * not exceptions: a non-empty string gives the reason, and a null entry marks content that could
 * not be read.
 */
#include "app/sim/PacingFiles.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/Storage/AtomicFile.h"

namespace Sim {

// Checks run from the folder inward and the first failure gives the reason. A target that does not
// exist yet passes, as long as its folder does.
std::string PacingFiles::WhyNotWritable(const std::string& path) {
    namespace fs = std::filesystem;
    // Passing an error code keeps the filesystem queries from throwing; a failed query then reads
    // as false.
    std::error_code ec;
    const fs::path target(path);
    if (fs::is_directory(target, ec))
        return path + " is a folder";
    // A bare name such as "report.json" has an empty parent path, which stands for the current
    // folder.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!fs::is_directory(folder, ec))
        return fs::exists(folder, ec) ? folder.string() + " is not a folder"
                                      : "the folder " + folder.string() + " does not exist";
    // Creating and renaming entries needs both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " takes no new files";
    // Files are put in place by a rename, which would take the place of a device or a pipe:
    // the writer refuses those, so they are refused here before anything is played.
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return path + " is not a plain file";
    // A rename needs rights on the folder only and would replace a read-only file, so the file's
    // own permission is checked separately.
    if (fs::exists(status) && ::access(target.c_str(), W_OK) != 0)
        return path + " may not be written";
    return {};
}

std::string PacingFiles::Write(const std::string& path, std::string_view data) {
    const std::string why = Engine::AtomicFile::Write(path, data, 0644);
    return why.empty() ? why : "cannot write " + path + ": " + why;
}

nlohmann::ordered_json PacingFiles::ContentValues(const std::filesystem::path& root) {
    static constexpr std::pair<const char*, const char*> kFiles[] = {
        {"upgrades", "Configs/Player/PlayerConfig.json"},
        {"orders", "Configs/Task/TaskList.json"},
        {"order_generator", "Configs/Task/TaskGenerator.json"},
        {"tips", "Configs/Tips/TipsConfig.json"},
        {"districts", "Configs/District/DistrictConfig.json"},
        {"start", "Scenes/MapCore.json"},
        {"fleet", "Configs/Agent/AgentsManager.json"},
        {"upgrade_bar", "Configs/Player/UpgradeBar.json"}};
    nlohmann::ordered_json values;
    for (const auto& [key, file] : kFiles) {
        std::ifstream in(root / file);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, bad text gives a discarded value. A missing file ends the same way,
        // because its empty text is not valid JSON.
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text.str(), nullptr, false);
        if (doc.is_discarded()) {
            values[key] = nullptr;
            continue;
        }
        // Of the scene only the starting balances matter here.
        if (std::string_view(key) == "start") {
            // Stays null when the scene parses but has no defaultScore.
            nlohmann::ordered_json start = nullptr;
            if (doc.is_object() && doc.contains("defaultScore"))
                start = doc["defaultScore"];
            values[key] = start;
        } else {
            values[key] = std::move(doc);
        }
    }
    return values;
}

}  // namespace Sim
