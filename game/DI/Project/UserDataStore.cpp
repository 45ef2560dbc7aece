/*
 * Chooses the save folder at construction: the platform's persistent path if it is not empty,
 * otherwise the file store's default.
 */
#include "game/DI/Project/UserDataStore.h"

#include "engine/Platform/Application.h"

namespace DI {

// Folder is static, so it can be called before the base class is constructed.
UserDataStore::UserDataStore() : Engine::FileKeyValueStore(Folder()) {}

std::filesystem::path UserDataStore::Folder() {
    const std::string& platform = Engine::Application::persistentDataPath();
    if (!platform.empty())
        return std::filesystem::path(platform);
    return Engine::FileKeyValueStore::DefaultFolder();
}

}  // namespace DI
