/*
 * Binds the popup factory and a named recipe for each popup type. Install only records these; the
 * lambda runs when the container is asked for a content under its type's name, and instantiates
 * the template in the container's scene. The caller gets the component, not the root object, or
 * null when there is no scene, no instance or no content component.
 */
#include "game/DI/PopupsInstaller.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "game/Core/Popup/AbstractPopupContent.h"
#include "game/Core/Popup/PopupFactory.h"

namespace DI {

using Olvan::Core::Popup::AbstractPopupContent;

void PopupsInstaller::Install(Container& container, const Engine::Template& popupRoot,
                              const std::vector<PopupContent>& popupContentList) {
    container.BindFactory<Olvan::Core::Popup::PopupFactory>(popupRoot).AsTransient();
    for (const PopupContent& entry : popupContentList) {
        // Copied so the lambda does not refer to the list, which may be gone when a popup is
        // requested.
        const Engine::Template content = entry.content;
        const auto type = entry.type;
        container.Bind<AbstractPopupContent>(Olvan::Core::Popup::PopupTypeName(type))
            .AsTransient()
            .FromMethod([content, type](Container& c) -> AbstractPopupContent* {
                Engine::Scene* scene = c.scene();
                if (!scene)
                    return nullptr;
                Engine::Template::Options options;
                options.injector = &c;
                Engine::GameObject* root = content.Instantiate(*scene, nullptr, options);
                if (!root)
                    return nullptr;
                auto* made = root->GetComponentInChildren<AbstractPopupContent>(true);
                if (!made) {
                    Engine::Log::Error("PopupsInstaller: template '" + content.name() +
                                       "' has no popup content");
                    // Removes the instance just built, which would otherwise stay in the scene
                    // unused.
                    Engine::Object::DestroyImmediate(root);
                    return nullptr;
                }
                // Set only after Instantiate has returned, so code run during the build does not
                // see this type yet.
                made->Type = type;
                return made;
            });
    }
}

}  // namespace DI
