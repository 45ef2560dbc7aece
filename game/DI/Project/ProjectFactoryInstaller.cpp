/*
 * Binds the spinner factory to the template in `spinner`, which must be set before InstallBindings
 * runs.
 */
#include "game/DI/Project/ProjectFactoryInstaller.h"

#include "engine/DI/Container.h"
#include "game/Loading/View/SpinnerFactory.h"

namespace DI {

void ProjectFactoryInstaller::InstallBindings(Container& container) const {
    container.BindFactory<::Core::SpinnerFactory>(spinner);
}

}  // namespace DI
