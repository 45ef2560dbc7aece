/*
 * Fills the container it is handed with the map scene's shared services: the event bus, the order
 * storage and the sound manager are made by the container, while the effect and popup managers
 * come ready-made from the caller.
 */
#include "game/DI/MainInstaller.h"

#include "engine/DI/Container.h"
#include "game/Core/Events/EventManager.h"
#include "game/Core/Fx/OneShotFXManager.h"
#include "game/Core/Popup/PopupManager.h"
#include "game/Core/SFX/SFXManager.h"
#include "game/Map/Storages/TaskStorage.h"

namespace DI {

void MainInstaller::Install(Container& container, Olvan::Core::Fx::OneShotFXManager* oneShotFXManager,
                            Olvan::Core::Popup::PopupManager* popupManager) {
    container.Bind<Olvan::Core::Events::EventManager>().AsSingle();
    container.Bind<Olvan::Map::Task::TaskStorage>().AsSingle();
    // The container is given the caller's pointer, so the instance has to exist before this call.
    container.Bind<Olvan::Core::Fx::OneShotFXManager>().FromInstance(oneShotFXManager);
    container.Bind<Olvan::Core::Popup::PopupManager>().FromInstance(popupManager);
    container.Bind<Olvan::Core::SFX::SFXManager>().AsSingle().WithInterfaces();
}

}  // namespace DI
