#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Numbers typed on a program's command line, read the same strict way by every program: the
// whole text is the number, written plainly in decimal. Leading blanks, a '+', hex ("0x10"),
// "inf", "nan" and trailing junk are refused rather than half-read, so a typo never runs a
// different game than the one asked for.
class CommandLine {
  public:
    // A finite decimal number ("2.5", "-1", "1e-3", ".5"); none otherwise.
    static std::optional<double> Number(std::string_view text);
    // Digits only, 0 to 4294967295; none otherwise.
    static std::optional<uint32_t> WholeNumber(std::string_view text);
    // Whether two file names name one file: the same text, or two ways to an existing file
    // ("./a" and "a", a link), so a program never writes over the file it was told to read.
    static bool SameFile(const std::string& a, const std::string& b);
};

}  // namespace Engine
