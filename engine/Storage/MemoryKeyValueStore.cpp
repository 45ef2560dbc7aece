/*
 * Keeps typed values in one in-memory map that the setters overwrite and the getters read without
 * converting between types.
 */
#include "engine/Storage/MemoryKeyValueStore.h"

namespace Engine {

int32_t MemoryKeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    // Null when the key holds another type: after SetFloat("x", 2.0f), GetInt("x", 7) answers 7,
    // not 2.
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value) {
    _values.insert_or_assign(std::string(key), value);
}

void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), value);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    // The map needs its own copy of the text, since a view may not outlive the caller's buffer.
    _values.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Erasing end() is undefined, so an absent key has to be skipped here.
    if (it != _values.end())
        _values.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    _values.clear();
}

bool MemoryKeyValueStore::Save() {
    // Counted before the outcome is known, so failed saves count too. FileKeyValueStore::Save
    // calls this first and ignores the result; its own file write decides what it returns.
    ++_saveCount;
    return !_saveFails;
}

}  // namespace Engine
