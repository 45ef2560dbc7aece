#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The persistent key-value store: named keys holding a 32-bit integer, a float or a text.
// Reading a key that is absent, or that holds another type, answers the default. Writing a key
// replaces whatever it held, type included. Nothing reaches persistent memory until Save().
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes everything to persistent memory; false (with an error line) when that failed, in
    // which case what was saved before is still what a restart reads.
    virtual bool Save() = 0;
};

}  // namespace Engine
