/*
 * Puts a random line into the bubble each time the reaction plays and sizes the bubble to fit it.
 * Inject or SetConfig has to supply the message lists beforehand; without them, or without a
 * label, the animation is still started but the text stays as it was.
 */
#include "game/Map/TaskFXs/Implementations/TaskTextMessageFX.h"

#include "engine/DI/Container.h"
#include "engine/UI/RectTransform.h"
#include "game/Configs/ProgressActionFX/ProgressMessageDictionary.h"
#include "game/Core/Utils/RandomUtils.h"

namespace Olvan::Map::Task {

void TaskTextMessageFX::Inject(DI::Container& container) {
    _config = &container.Resolve<Configs::ProgressMessageDictionary>();
}

void TaskTextMessageFX::PlayAction() {
    TaskProgressAnimatorControllerFX::PlayAction();
    UpdateText();
}

void TaskTextMessageFX::UpdateText() {
    Engine::Text* label = textController.Get();
    if (!_config || !label)
        return;
    const auto& messages = isPositive ? _config->PositiveReviewMessages : _config->ImpatientMessages;
    // An empty list (content rules it out) leaves the bubble as it was rather than reading past it.
    auto message = Core::Utils::RandomUtils::RandomItem(messages);
    if (!message)
        return;
    if (auto* labelRect = dynamic_cast<Engine::RectTransform*>(label->transform()))
        labelRect->Stretch();
    // Set before preferredWidth is read, so that the width belongs to the new line and not to the
    // previous one.
    label->SetText(*message);
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        const Engine::Vector2 size = rect->rect().size();
        rect->SetSize({label->preferredWidth() + 2.0f * static_cast<float>(padding), size.y});
    }
}

}  // namespace Olvan::Map::Task
