#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/DI/TypeName.h"
#include "engine/Log/Log.h"
#include "game/Core/InvalidOperationError.h"

namespace DI {
class Container;
}
namespace Engine {
class KeyValueStore;
}

namespace Olvan::Core {

// The game's only way to persistent data: typed keys over the platform's key-value store.
// Every write is saved at once. Keys hold a 32-bit integer, a float or a text; flags are
// integers read back with ConvertToBool.
class PlayerStorage {
  public:
    // The store comes from the container (Engine::KeyValueStore); without one bound, the
    // storage keeps its own file store in the user's data folder.
    PlayerStorage();
    // Over a given store, not owned (tests, tools).
    explicit PlayerStorage(Engine::KeyValueStore& store);
    ~PlayerStorage();
    PlayerStorage(const PlayerStorage&) = delete;
    PlayerStorage& operator=(const PlayerStorage&) = delete;

    void Inject(DI::Container& container);

    std::string firstLogin = "FirstLogin";

    // The value under `key`, or 0 / the empty text when absent. Any other T throws
    // InvalidOperationError "Unsupported type: <T>" after logging it.
    template <class T>
    T GetKey(const std::string& key) {
        if constexpr (std::is_same_v<T, int32_t>) {
            return Guard([&] { return GetInt(key); });
        } else if constexpr (std::is_same_v<T, float>) {
            return Guard([&] { return GetFloat(key); });
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Guard([&] { return GetString(key); });
        } else {
            Unsupported(DI::TypeName<T>());
        }
    }

    // Writes and saves at once. Answers false when the save did not reach persistent memory
    // (the store has said why in the log). Any other T throws like GetKey and writes nothing.
    template <class T>
    bool SetKey(const std::string& key, const T& value) {
        if constexpr (std::is_same_v<T, int32_t>) {
            return Guard([&] { return SetInt(key, value); });
        } else if constexpr (std::is_same_v<T, float>) {
            return Guard([&] { return SetFloat(key, value); });
        } else if constexpr (std::is_same_v<T, std::string>) {
            return Guard([&] { return SetString(key, value); });
        } else {
            Unsupported(DI::TypeName<T>());
        }
    }

    static bool ConvertToBool(int32_t value) { return value > 0; }
    static bool ConvertToBool(float value) { return value > 0.0f; }

    // Deletes every key, then saves.
    bool Clear();

  private:
    Engine::KeyValueStore& Store();
    int32_t GetInt(const std::string& key);
    float GetFloat(const std::string& key);
    std::string GetString(const std::string& key);
    bool SetInt(const std::string& key, int32_t value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool SaveAfterWrite(const std::string& key);
    [[noreturn]] static void Unsupported(const std::string& typeName);

    // Errors from the store are logged here and then passed on unchanged.
    template <class F>
    static auto Guard(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
            throw;
        }
    }

    Engine::KeyValueStore* _store = nullptr;
    std::unique_ptr<Engine::KeyValueStore> _ownStore;
};

}  // namespace Olvan::Core
