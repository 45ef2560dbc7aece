#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Storage/KeyValueStore.h"

namespace Engine {

// The store kept in memory only: tests, and the base of the file store.
class MemoryKeyValueStore : public KeyValueStore {
  public:
    using Value = std::variant<int32_t, float, std::string>;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    // Counts the call and answers true, or false once SetSaveFails(true) was called, so tests
    // can play a store whose saves fail.
    bool Save() override;

    int saveCount() const { return _saveCount; }
    void SetSaveFails(bool fails) { _saveFails = fails; }

    const std::map<std::string, Value, std::less<>>& values() const { return _values; }

  protected:
    std::map<std::string, Value, std::less<>>& mutableValues() { return _values; }

  private:
    std::map<std::string, Value, std::less<>> _values;
    int _saveCount = 0;
    bool _saveFails = false;
};

}  // namespace Engine
