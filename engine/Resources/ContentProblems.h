#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What is wrong with one content file, as "file: field: problem" lines, so a designer sees every
// mistake of a file at once instead of the first one. Errors refuse a value (or the file);
// warnings let it load. Every content loader words its lines through here.
class ContentProblems {
  public:
    explicit ContentProblems(std::string_view file) : _file(file) {}

    void Error(std::string_view field, std::string_view problem) { errors.push_back(Line(field, problem)); }
    void Warning(std::string_view field, std::string_view problem) {
        warnings.push_back(Line(field, problem));
    }
    // "file: problem", for a problem of the whole file that no field names.
    void FileError(std::string_view problem) { errors.push_back(_file + ": " + std::string(problem)); }

    bool empty() const { return errors.empty(); }
    const std::string& file() const { return _file; }
    // Writes the errors, then the warnings, to the log.
    void Log() const;

    // "list[3]"
    static std::string Indexed(std::string_view list, size_t i) {
        return std::string(list) + "[" + std::to_string(i) + "]";
    }
    // "parent.key", or "key" at the top of the file.
    static std::string Join(std::string_view parent, std::string_view key) {
        return parent.empty() ? std::string(key) : std::string(parent) + "." + std::string(key);
    }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

  private:
    std::string Line(std::string_view field, std::string_view problem) const {
        return _file + ": " + std::string(field) + ": " + std::string(problem);
    }

    std::string _file;
};

// What a content loader answers: the checked value (none when the file is refused) and every
// problem found.
template <class T>
struct ContentLoadResult {
    std::optional<T> config;
    std::vector<std::string> errors;  // "file: field: problem"
};

}  // namespace Engine
