/*
 * Makes the templates from which audio players, one-shot effects and popup roots are built. For
 * the effects and the popup, the JSON values are turned into plain settings when the template is
 * made, and the build function captures those settings, so building a copy only adds components
 * and links them. The effect functions without parameters load their file from Templates and hand
 * it to the version that takes values, so supplied values follow the same path as shipped ones.
 * The build functions ignore the JSON argument they receive and work from what they captured.
 */
#include "game/Scenes/CoreTemplates.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Render/ParticleSystem.h"
#include "engine/Resources/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Core/Fx/FloatingMessageFX.h"
#include "game/Core/Fx/LevelUpFX.h"
#include "game/Core/Fx/MoneyExplosionFX.h"
#include "game/Core/Fx/MoneySpreadFX.h"
#include "game/Core/Popup/PopupRoot.h"
#include "game/Core/SFX/PooledAudioComponent.h"
#include "game/Scenes/AnimatorGraphs.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/Layout.h"
#include "game/Scenes/TemplateValues.h"

namespace Scenes {

namespace {

// A particle burst's designer values, read once per template.
struct ParticleSettings {
    // These fields have no initial values, so ReadParticles must assign each of them. A new
    // setting needs a line in ReadParticles and another in ApplyParticles, or it is either
    // indeterminate or without effect.
    float duration;
    Engine::Vector2 startLifetime, startSpeed, startSize, gravity, sizeOverLifetime;
    Engine::Color startColor;
    float rateOverTime, radius, direction, spread;
    Engine::Gradient colorOverLifetime;
    int burst, sortingOrder;
    // Shared ownership: the settings captured by a template keep the sprite alive for as long as
    // the template can build copies.
    std::shared_ptr<Engine::Sprite> sprite;
};

// Most numbers are given limits here, but the pairs read with Vec2 and the direction are not, so
// the document's values for those pass through without a range.
ParticleSettings ReadParticles(const TemplateValues& v) {
    ParticleSettings s;
    s.duration = v.Float("duration", 0.5f, 0.01f, 30.0f);
    s.startLifetime = v.Vec2("startLifetime", {0.6f, 0.9f});
    s.startSpeed = v.Vec2("startSpeed", {3.0f, 6.0f});
    s.startSize = v.Vec2("startSize", {0.6f, 0.8f});
    s.startColor = v.Color("startColor", Engine::Color::white());
    s.gravity = v.Vec2("gravity", {0.0f, -6.0f});
    s.rateOverTime = v.Float("rateOverTime", 0.0f, 0.0f, 1000.0f);
    s.radius = v.Float("radius", 0.0f, 0.0f, 100.0f);
    s.direction = v.Float("direction", 90.0f);
    s.spread = v.Float("spread", 360.0f, 0.0f, 360.0f);
    s.sizeOverLifetime = v.Vec2("sizeOverLifetime", {1.0f, 0.6f});
    // With neither colour in the file, particles start white and end at zero alpha, which fades
    // them out over their life.
    s.colorOverLifetime = Engine::Gradient(v.Color("colorStart", Engine::Color::white()),
                                           v.Color("colorEnd", Engine::Color::white().WithAlpha(0.0f)));
    // The default of 12 goes with a default rateOverTime of 0, so a file that sets neither gets
    // its particles from the burst alone.
    s.burst = v.Int("burst", 12, 0, 500);
    s.sortingOrder = v.Int("sortingOrder", 100, -100000, 100000);
    s.sprite = v.Sprite("sprite", "");
    return s;
}

void ApplyParticles(const ParticleSettings& s, Engine::ParticleSystem& ps) {
    ps.playOnAwake = false;  // the effect starts it when it plays
    // An effect is played once per use, so the system must come to an end by itself instead of
    // starting over.
    ps.looping = false;
    ps.duration = s.duration;
    ps.startLifetime = s.startLifetime;
    ps.startSpeed = s.startSpeed;
    ps.startSize = s.startSize;
    ps.startColor = s.startColor;
    ps.gravity = s.gravity;
    ps.rateOverTime = s.rateOverTime;
    ps.radius = s.radius;
    ps.direction = s.direction;
    ps.spread = s.spread;
    ps.sizeOverLifetime = s.sizeOverLifetime;
    ps.colorOverLifetime = s.colorOverLifetime;
    // Assigning the list replaces whatever bursts the component held, leaving exactly one, at time
    // 0.
    ps.bursts = {Engine::ParticleSystem::Burst{0.0f, s.burst}};
    ps.SetSortingOrder(s.sortingOrder);
    ps.sprite = s.sprite;
}

}  // namespace

// Takes the bare name: "LevelUpFX" becomes "Templates/LevelUpFX.json". Callers spell out the same
// path again as the source for error lines, so the two must be kept in step.
nlohmann::json CoreTemplates::LoadValues(const std::string& name) {
    return LoadContentObject("Templates/" + name + ".json");
}

Engine::Template CoreTemplates::AudioPlayer() {
    return Engine::Template("AudioPlayer", [](Engine::GameObject& root) {
        auto* source = root.AddComponent<Engine::AudioSource>();
        // With this on, a pooled copy would try to play as soon as it woke instead of when it is
        // asked to.
        source->playOnAwake = false;
        root.AddComponent<Olvan::Core::SFX::PooledAudioComponent>()->SetAudioSource(source);
    });
}

Engine::Template CoreTemplates::FloatingMessageFX() {
    return FloatingMessageFX(LoadValues("FloatingMessageFX"), "Templates/FloatingMessageFX.json");
}

// All reading happens before the Template is returned. The document passed in is needed during
// this call and is also handed on to the Template as its values.
Engine::Template CoreTemplates::FloatingMessageFX(const nlohmann::json& values, const std::string& source) {
    const TemplateValues v(values, source);
    auto controller = AnimatorGraphs::ForTemplate(v, "animator", "FloatingMessage");
    const int fontSize = v.Int("fontSize", 64, 8, 400);
    const Engine::Color color = v.Color("color", Engine::Color::FromHex("#F5C542"));
    const Engine::Color outline = v.Color("outlineColor", Engine::Color::FromHex("#2D3436"));
    const float outlineWidth = v.Float("outlineWidth", 4.0f, 0.0f, 40.0f);
    const Engine::Vector2 size = v.Vec2("size", {420.0f, 110.0f});
    // The lambda copies just the locals it names, which are the controller, the font size, the two
    // colours, the outline width and the size. It does not hold the TemplateValues, so building a
    // copy reads no JSON.
    return Engine::Template(
        "FloatingMessageFX",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            auto* fx = root.AddComponent<Olvan::Core::Fx::FloatingMessageFX>();
            // The rising happens on a child, so the effect's own position stays where it was spawned.
            Engine::GameObject* body =
                root.scene()->CreateGameObject<Engine::RectTransform>("Body", root.transform());
            // The static cast holds because Body was created with a RectTransform in the statement
            // above.
            static_cast<Engine::RectTransform*>(body->transform())->SetSizeDelta(size);
            auto* text = body->AddComponent<Engine::Text>();
            // The copy starts blank; the effect receives the Text below and so has the means to
            // set its message for each use.
            text->SetText("");
            text->SetFontSize(fontSize);
            text->SetBold(true);
            text->color = color;
            // A width of 0 in the file switches the outline off instead of asking for one without
            // thickness.
            text->SetOutline(outlineWidth > 0.0f, outline, outlineWidth);
            // A message floating over the interface must not swallow taps meant for what lies
            // beneath it.
            text->raycastTarget = false;
            body->AddComponent<Engine::Animator>(controller);
            fx->SetText(text);
        },
        values);
}

// Shared by the effects that consist of one particle system. TFX must be a component with a
// SetParticle that accepts an Engine::ParticleSystem pointer. The system and the effect both sit
// on the root, with no child object as in the floating message.
template <class TFX>
Engine::Template CoreTemplates::ParticlesFX(const std::string& name, const nlohmann::json& values,
                                            const std::string& source) {
    const TemplateValues v(values, source);
    // Read once, so a broken value is reported once rather than for every pooled copy.
    const ParticleSettings settings = ReadParticles(v);
    return Engine::Template(
        name,
        [settings](Engine::GameObject& root, const nlohmann::json&) {
            auto* ps = root.AddComponent<Engine::ParticleSystem>();
            ApplyParticles(settings, *ps);
            root.AddComponent<TFX>()->SetParticle(ps);
        },
        values);
}

// The header only declares ParticlesFX and its body is in this file, so other source files can
// link only against the types instantiated here. Using it elsewhere with a further effect type
// needs another such line, otherwise linking fails.
template Engine::Template CoreTemplates::ParticlesFX<Olvan::Core::Fx::MoneySpreadFX>(const std::string&,
                                                                                     const nlohmann::json&,
                                                                                     const std::string&);
template Engine::Template CoreTemplates::ParticlesFX<Olvan::Core::Fx::MoneyExplosionFX>(const std::string&,
                                                                                        const nlohmann::json&,
                                                                                        const std::string&);
template Engine::Template CoreTemplates::ParticlesFX<Olvan::Core::Fx::LevelUpFX>(const std::string&,
                                                                                 const nlohmann::json&,
                                                                                 const std::string&);

// This function and the next two differ only in the effect type and the name, which serves as
// template name, file name and error source alike.
Engine::Template CoreTemplates::MoneySpreadFX() {
    return ParticlesFX<Olvan::Core::Fx::MoneySpreadFX>("MoneySpreadFX", LoadValues("MoneySpreadFX"),
                                                       "Templates/MoneySpreadFX.json");
}
Engine::Template CoreTemplates::MoneyExplosionFX() {
    return ParticlesFX<Olvan::Core::Fx::MoneyExplosionFX>("MoneyExplosionFX", LoadValues("MoneyExplosionFX"),
                                                          "Templates/MoneyExplosionFX.json");
}
Engine::Template CoreTemplates::LevelUpFX() {
    return ParticlesFX<Olvan::Core::Fx::LevelUpFX>("LevelUpFX", LoadValues("LevelUpFX"),
                                                   "Templates/LevelUpFX.json");
}

Engine::Template CoreTemplates::PopupRoot() {
    // Styled by its layout and animated by its graph; it has no values of its own.
    return PopupRoot(nlohmann::json::object(), "Templates/PopupRoot.json", Layout::Load("PopupRoot"));
}

// The layout arrives by reference, but the [=] capture below stores a copy of the Layout itself.
// This is required, as PopupRoot() passes a temporary that is gone before the template builds its
// first popup.
Engine::Template CoreTemplates::PopupRoot(const nlohmann::json& values, const std::string& source,
                                          const Layout& layout) {
    const TemplateValues v(values, source);
    // Resolved once per template, then given to the Animator of each popup built from it.
    auto controller = AnimatorGraphs::ForTemplate(v, "animator", "PopupRoot");
    return Engine::Template(
        "PopupRoot",
        [=](Engine::GameObject& root, const nlohmann::json&) {
            // A root with a plain Transform makes this cast null; the stretching is then skipped
            // and the rest of the popup is still built.
            auto* rootRect = dynamic_cast<Engine::RectTransform*>(root.transform());
            if (rootRect)
                rootRect->Stretch();
            root.AddComponent<Engine::CanvasGroup>();
            auto* popup = root.AddComponent<Olvan::Core::Popup::PopupRoot>();
            // The backdrop is larger than any screen, wide windows included, so the pop-in's
            // scale never shows an uncovered edge; the frame takes the taps that miss the
            // content, so they do not close the popup.
            const Layout::Built ui = layout.Build(*root.scene(), root.transform());
            auto* tap = ui.Object("Backdrop")->AddComponent<Engine::Button>();
            tap->colors.pressedColor = Engine::Color::white();
            // The listener holds a Ref rather than the raw pointer, so a click that arrives after
            // the popup is gone finds null and does nothing.
            Engine::Ref<Olvan::Core::Popup::PopupRoot> popupRef(popup);
            tap->onClick.AddListener([popupRef] {
                if (auto* p = popupRef.Get())
                    p->OnBackdropClick();
            });
            // The popup's content belongs inside the frame, which lies over the backdrop; content
            // placed elsewhere would lose the frame's protection against taps that miss it.
            popup->SetContentContainer(ui["Frame/Content"]);
            // The Animator sits on the root, beside the CanvasGroup, so that the graph can act on
            // the popup as a whole, backdrop included.
            root.AddComponent<Engine::Animator>(controller);
        },
        values);
}

}  // namespace Scenes
