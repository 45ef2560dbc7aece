#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Sim {

// The files a pacing run writes, each whole or not at all, and what it reads of the content.
class PacingFiles {
  public:
    // Empty when a file can be written at `path` (its folder exists and takes new files, and
    // the path is no folder, device or pipe); otherwise why not. Asked before a run, so a long sweep never
    // ends in an error it could have given at the start.
    static std::string WhyNotWritable(const std::string& path);
    // Empty when `data` is now the whole of `path` (a temp file renamed over it).
    static std::string Write(const std::string& path, std::string_view data);

    // The designers' values that shape the pacing, as the content files under `root` hold
    // them: upgrades and prices (and the currency each button asks), orders and rewards, tips
    // and chances, districts, the starting balances and fleet. A file that is missing or
    // unreadable shows as null.
    static nlohmann::ordered_json ContentValues(const std::filesystem::path& root);
};

}  // namespace Sim
