#pragma once

#include <filesystem>

#include "engine/Storage/FileKeyValueStore.h"

namespace DI {

// The player's saved data, in the folder the platform gives the game (its own default folder
// when there is no platform layer, as in the headless tools).
class UserDataStore : public Engine::FileKeyValueStore {
  public:
    UserDataStore();

    static std::filesystem::path Folder();
};

}  // namespace DI
