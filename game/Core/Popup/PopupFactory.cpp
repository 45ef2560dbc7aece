/*
 * Assembles a popup in a fixed order: check the registration, make the root, make the content,
 * join them, pass the payload. A failure at any step gives null.
 */
#include "game/Core/Popup/PopupFactory.h"

#include "engine/Core/GameObject.h"
#include "engine/DI/Container.h"
#include "engine/DI/ResolveError.h"
#include "engine/Log/Log.h"
#include "game/Core/Popup/AbstractPopupContent.h"

namespace Olvan::Core::Popup {

PopupRoot* PopupFactory::Create(Engine::Transform* parent, PopupType type, std::any payload) {
    DI::Container* container = _container ? _container : this->container();
    const std::string id = PopupTypeName(type);
    // Checked before the root exists, so an unregistered type leaves nothing to undo.
    if (!container || !container->HasBinding<AbstractPopupContent>(id)) {
        Engine::Log::Error("PopupFactory: no content registered for popup " + id);
        return nullptr;
    }
    PopupRoot* root = CreateUnder(parent);
    if (!root)
        return nullptr;
    AbstractPopupContent* content = nullptr;
    try {
        content = container->TryResolve<AbstractPopupContent>(id);
    } catch (const DI::ResolveError&) {
        content = nullptr;  // the container has said why
    }
    if (!content) {
        Engine::Log::Error("PopupFactory: the content of popup " + id + " could not be made");
        // The root was already created under the parent; without this an empty popup would stay
        // there.
        Engine::Object::DestroyImmediate(root->gameObject());
        return nullptr;
    }
    Engine::Transform* holder = root->ContentContainer() ? root->ContentContainer() : root->transform();
    content->transform()->SetParent(holder, false);
    // Comes after parenting, so HandlePayload runs with the panel in place and its root known.
    content->Initialize(root, payload);
    return root;
}

}  // namespace Olvan::Core::Popup
