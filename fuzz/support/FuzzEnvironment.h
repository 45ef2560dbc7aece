#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Fuzz {

// What every fuzz target sets up once per process: a silent log (loaders report every problem
// they find, and a fuzzer finds millions) that aborts on a JSON library exception text, a
// private user data folder so nothing touches the player's real one, and the bytes as text.
class FuzzEnvironment {
  public:
    // Safe to call from every input; only the first call does the work.
    static void Init();

    static std::string_view Text(const uint8_t* data, size_t size) {
        return {reinterpret_cast<const char*>(data), size};
    }

    // A fresh folder under the system temp folder, removed when the process ends normally.
    static std::filesystem::path MakeTempFolder(std::string_view name);
};

}  // namespace Fuzz
