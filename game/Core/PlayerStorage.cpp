/*
 * Reads and writes typed values through one key-value store and saves after each write. The store
 * is the one given or injected, or else a file store made on first access, so Inject belongs
 * before the first read or write. The public templates wrap these helpers in Guard, which logs
 * exceptions and rethrows them.
 */
#include "game/Core/PlayerStorage.h"

#include "engine/DI/Container.h"
#include "engine/Storage/FileKeyValueStore.h"
#include "engine/Storage/KeyValueStore.h"

namespace Olvan::Core {

PlayerStorage::PlayerStorage() = default;
PlayerStorage::PlayerStorage(Engine::KeyValueStore& store) : _store(&store) {}
// Defined here because destroying the owned store needs its complete type, which the header only
// declares.
PlayerStorage::~PlayerStorage() = default;

void PlayerStorage::Inject(DI::Container& container) {
    // A bound store replaces the one in use; with none bound, the current choice stands.
    if (auto* store = container.TryResolve<Engine::KeyValueStore>())
        _store = store;
}

Engine::KeyValueStore& PlayerStorage::Store() {
    if (!_store) {
        _ownStore = std::make_unique<Engine::FileKeyValueStore>(Engine::FileKeyValueStore::DefaultFolder());
        _store = _ownStore.get();
    }
    return *_store;
}

int32_t PlayerStorage::GetInt(const std::string& key) {
    return Store().GetInt(key, 0);
}
float PlayerStorage::GetFloat(const std::string& key) {
    return Store().GetFloat(key, 0.0f);
}
std::string PlayerStorage::GetString(const std::string& key) {
    return Store().GetString(key, {});
}

bool PlayerStorage::SetInt(const std::string& key, int32_t value) {
    Store().SetInt(key, value);
    return SaveAfterWrite(key);
}
bool PlayerStorage::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
    return SaveAfterWrite(key);
}
bool PlayerStorage::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
    return SaveAfterWrite(key);
}

bool PlayerStorage::SaveAfterWrite(const std::string& key) {
    // The setter has already run, so false speaks of the save alone.
    if (Store().Save())
        return true;
    Engine::Log::Error("PlayerStorage: \"" + key + "\" was not saved");
    return false;
}

bool PlayerStorage::Clear() {
    return Guard([&] {
        Store().DeleteAll();
        if (Store().Save())
            return true;
        Engine::Log::Error("PlayerStorage: clearing was not saved");
        return false;
    });
}

// Runs outside Guard, so it has to log the message itself before throwing.
void PlayerStorage::Unsupported(const std::string& typeName) {
    const std::string message = "Unsupported type: " + typeName;
    Engine::Log::Error(message);
    throw InvalidOperationError(message);
}

}  // namespace Olvan::Core
