#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Olvan::Map::Configs {

// Collects what is wrong with a content file as "file: field: problem" lines, so a designer
// sees every mistake of a file at once instead of the first one.
class ConfigProblems {
  public:
    explicit ConfigProblems(std::string_view file) : _file(file) {}

    void Error(const std::string& field, const std::string& problem) {
        errors.push_back(_file + ": " + field + ": " + problem);
    }
    bool empty() const { return errors.empty(); }
    const std::string& file() const { return _file; }

    static std::string Indexed(std::string_view list, size_t i) {
        return std::string(list) + "[" + std::to_string(i) + "]";
    }

    std::vector<std::string> errors;

  private:
    std::string _file;
};

// What a content loader answers: the checked config, or none and every problem found.
template <class T>
struct ConfigLoadResult {
    std::optional<T> config;
    std::vector<std::string> errors;  // "file: field: problem"
};

}  // namespace Olvan::Map::Configs
