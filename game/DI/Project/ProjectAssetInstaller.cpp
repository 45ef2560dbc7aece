/*
 * Binds the storage, scene loader and social services as singles, with UserDataStore and
 * LocalSocialSdk as the implementations when none was bound earlier.
 */
#include "game/DI/Project/ProjectAssetInstaller.h"

#include "engine/DI/Container.h"
#include "engine/Storage/KeyValueStore.h"
#include "game/Core/PlayerStorage.h"
#include "game/Core/SDK/ISocialSdk.h"
#include "game/Core/SDK/LocalSocialSdk.h"
#include "game/Core/Scene/SceneLoader.h"
#include "game/DI/Project/UserDataStore.h"

namespace DI {

void ProjectAssetInstaller::InstallBindings(Container& container) const {
    if (!container.HasBinding<Engine::KeyValueStore>())
        container.Bind<Engine::KeyValueStore>().To<UserDataStore>().AsSingle();
    // NonLazy creates the storage without waiting for a request, so the key-value store is bound
    // above it.
    container.Bind<Olvan::Core::PlayerStorage>().AsSingle().NonLazy();
    container.Bind<Olvan::Core::SceneLoader>().AsSingle().WithInterfaces();
    if (!container.HasBinding<::Core::ISocialSdk>())
        container.Bind<::Core::ISocialSdk>().To<::Core::LocalSocialSdk>().AsSingle();
}

}  // namespace DI
