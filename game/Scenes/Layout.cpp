#include "game/Scenes/Layout.h"

#include <array>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Resources/ContentProblems.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Core/Utils/GrayImageComponent.h"
#include "game/DI/ContentJson.h"
#include "game/DI/TemplateValues.h"
#include "game/Scenes/Palette.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace {

using DI::TemplateValues;
using Element = Layout::Element;

// One "file: field: problem" line, worded as every content loader words it.
void Report(const std::string& file, const std::string& field, const std::string& problem) {
    Engine::ContentProblems problems(file);
    problems.Error(field, problem);
    problems.Log();
}

// Text smaller than this cannot be read on a phone held at arm's length.
constexpr int kSmallestText = 36;
constexpr int kLargestText = 400;

constexpr std::array<std::pair<const char*, Engine::TextAnchor>, 9> kAlignments = {{
    {"UpperLeft", Engine::TextAnchor::UpperLeft},
    {"UpperCenter", Engine::TextAnchor::UpperCenter},
    {"UpperRight", Engine::TextAnchor::UpperRight},
    {"MiddleLeft", Engine::TextAnchor::MiddleLeft},
    {"MiddleCenter", Engine::TextAnchor::MiddleCenter},
    {"MiddleRight", Engine::TextAnchor::MiddleRight},
    {"LowerLeft", Engine::TextAnchor::LowerLeft},
    {"LowerCenter", Engine::TextAnchor::LowerCenter},
    {"LowerRight", Engine::TextAnchor::LowerRight},
}};

class Reader {
  public:
    Reader(std::string source, const Palette& palette) : _source(std::move(source)), _palette(palette) {}

    Element ReadElement(const nlohmann::json& json, const std::string& prefix) const {
        Element e;
        const std::string at = prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1);
        if (!json.is_object()) {
            Report(_source, at, "expected an element (an object with a name)");
            e.name = "Unnamed";
            return e;
        }
        const TemplateValues v(json, _source, prefix);
        e.name = v.String("name", "");
        if (e.name.empty() || e.name.find('/') != std::string::npos) {
            v.Report("name", "expected a name without '/'");
            e.name = "Unnamed";
        }
        e.stretch = v.Bool("stretch", false);
        if (e.stretch) {
            e.anchorMin = {0.0f, 0.0f};
            e.anchorMax = {1.0f, 1.0f};
        }
        const Engine::Vector2 anchor = v.Vec2("anchor", {0.5f, 0.5f});
        if (v.Has("anchor"))
            e.anchorMin = e.anchorMax = anchor;
        e.anchorMin = v.Vec2("anchorMin", e.anchorMin);
        e.anchorMax = v.Vec2("anchorMax", e.anchorMax);
        e.pivot = v.Vec2("pivot", e.pivot);
        e.size = v.Vec2("size", e.size);
        // With stretched anchors the size is a margin and may shrink the element below its parent.
        const bool stretchedX = e.anchorMin.x != e.anchorMax.x, stretchedY = e.anchorMin.y != e.anchorMax.y;
        if ((!stretchedX && e.size.x < 0.0f) || (!stretchedY && e.size.y < 0.0f)) {
            v.Report("size", "must be [width, height], each 0 or more");
            e.size = {0.0f, 0.0f};
        }
        e.position = v.Vec2("position", e.position);
        e.active = v.Bool("active", true);
        if (v.Has("image"))
            e.image = ReadImage(v.Object("image"));
        if (v.Has("text"))
            e.text = ReadText(v.Object("text"));
        if (v.Has("children")) {
            const nlohmann::json& list = json["children"];
            if (!list.is_array()) {
                v.Report("children", "expected a list of elements");
            } else {
                std::set<std::string> names;
                for (size_t i = 0; i < list.size(); ++i) {
                    const std::string childPrefix = prefix + "children[" + std::to_string(i) + "].";
                    Element child = ReadElement(list[i], childPrefix);
                    if (!names.insert(child.name).second)
                        Report(_source, childPrefix + "name",
                               "\"" + child.name + "\" is used twice under one parent");
                    e.children.push_back(std::move(child));
                }
            }
        }
        return e;
    }

  private:
    Engine::Color ReadColor(const TemplateValues& v, const std::string& field, Engine::Color fallback) const {
        if (!v.Has(field))
            return fallback;
        const nlohmann::json& value = v.json()[field];
        if (value.is_string())
            if (auto c = _palette.Resolve(value.get<std::string>()))
                return *c;
        // [r, g, b, a] from 0 to 1, for a shade between two hex steps.
        if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            bool ok = true;
            for (size_t i = 0; i < value.size(); ++i) {
                ok = ok && value[i].is_number() && value[i].get<double>() >= 0.0 &&
                     value[i].get<double>() <= 1.0;
                if (ok)
                    channels[i] = value[i].get<float>();
            }
            if (ok)
                return Engine::Color(channels[0], channels[1], channels[2], channels[3]);
        }
        v.Report(field, "expected a colour: \"#F5C542\", [r, g, b, a] from 0 to 1, or a name from " +
                            std::string(Palette::kFile));
        return fallback;
    }

    Layout::ImageSpec ReadImage(const TemplateValues& v) const {
        Layout::ImageSpec image;
        image.sprite = v.String("sprite", "");
        image.color = ReadColor(v, "color", image.color);
        image.raycastTarget = v.Bool("raycastTarget", false);
        image.preserveAspect = v.Bool("preserveAspect", false);
        image.filled = v.Bool("radialFill", false);
        image.greyedSprite = v.String("greyedSprite", "");
        image.greyable = v.Bool("greyable", false) || !image.greyedSprite.empty();
        return image;
    }

    Layout::TextSpec ReadText(const TemplateValues& v) const {
        Layout::TextSpec text;
        text.value = v.String("value", "");
        text.size = v.Int("size", text.size, kSmallestText, kLargestText);
        text.bold = v.Bool("bold", false);
        text.color = ReadColor(v, "color", text.color);
        if (v.Has("alignment")) {
            const std::string name = v.String("alignment", "MiddleCenter");
            bool found = false;
            for (const auto& [n, a] : kAlignments)
                if (name == n) {
                    text.alignment = a;
                    found = true;
                }
            if (!found)
                v.Report("alignment",
                         "expected one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, "
                         "MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight");
        }
        text.wrap = v.Bool("wrap", false);
        text.raycastTarget = v.Bool("raycastTarget", false);
        if (v.Has("outline")) {
            const TemplateValues o = v.Object("outline");
            text.outline = std::make_pair(ReadColor(o, "color", Engine::Color::black()),
                                          o.Float("width", 3.0f, 0.0f, 40.0f));
        }
        if (v.Has("bestFit")) {
            const Engine::Vector2 range = v.Vec2("bestFit", {0.0f, 0.0f});
            const int smallest = static_cast<int>(range.x), largest = static_cast<int>(range.y);
            if (!(range.x >= kSmallestText) || !(range.y >= range.x) || !(range.y <= kLargestText) ||
                smallest != range.x || largest != range.y)
                v.Report("bestFit",
                         "must be [smallest, largest] whole sizes with 36 <= smallest <= largest <= 400");
            else
                text.bestFit = std::make_pair(smallest, largest);
        }
        return text;
    }

    std::string _source;
    const Palette& _palette;
};

void Place(const Element& e, Engine::RectTransform& rt) {
    if (e.stretch)
        rt.Stretch();
    rt.SetAnchors(e.anchorMin, e.anchorMax);
    rt.SetPivot(e.pivot);
    rt.SetSizeDelta(e.size);
    rt.SetAnchoredPosition(e.position);
}

void Dress(const Element& e, Engine::GameObject& go) {
    if (e.image) {
        Engine::Image* image = UiKit::AddImage(
            &go, e.image->sprite,
            UiKit::ImageLook{e.image->color, e.image->raycastTarget, e.image->preserveAspect});
        if (e.image->filled) {
            image->type = Engine::Image::Type::Filled;
            image->fillOrigin = Engine::Image::Origin360::Top;
        }
        if (e.image->greyable)
            go.AddComponent<Olvan::Core::Utils::GrayImageComponent>()->SetSprites(
                UiKit::Art(e.image->sprite),
                UiKit::Art(e.image->greyedSprite.empty() ? e.image->sprite : e.image->greyedSprite));
    }
    if (e.text) {
        Engine::Text* text =
            UiKit::AddText(&go, e.text->value, e.text->size, e.text->bold, e.text->color, e.text->alignment);
        text->raycastTarget = e.text->raycastTarget;
        if (e.text->wrap)
            text->SetWrap(true);
        if (e.text->bestFit)
            text->SetBestFit(true, e.text->bestFit->first, e.text->bestFit->second);
        if (e.text->outline)
            text->SetOutline(true, e.text->outline->first, e.text->outline->second);
    }
}

void MakeChildren(const Element& e, Engine::Scene& scene, Engine::GameObject& go, const std::string& path,
                  std::map<std::string, Engine::RectTransform*, std::less<>>& made);

Engine::RectTransform* Make(const Element& e, Engine::Scene& scene, Engine::Transform* parent,
                            const std::string& path,
                            std::map<std::string, Engine::RectTransform*, std::less<>>& made) {
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(e.name, parent);
    Engine::RectTransform* rt = UiKit::Rect(go);
    Place(e, *rt);
    Dress(e, *go);
    made.emplace(path, rt);
    MakeChildren(e, scene, *go, path, made);
    if (!e.active)
        go->SetActive(false);
    return rt;
}

void MakeChildren(const Element& e, Engine::Scene& scene, Engine::GameObject& go, const std::string& path,
                  std::map<std::string, Engine::RectTransform*, std::less<>>& made) {
    for (const Element& child : e.children)
        Make(child, scene, go.transform(), path.empty() ? child.name : path + "/" + child.name, made);
}

}  // namespace

Layout Layout::Load(const std::string& name) {
    return Load(name, Palette::Shipped());
}

Layout Layout::Load(const std::string& name, const Palette& palette) {
    const std::string file = kFolder + name + ".json";
    auto doc = DI::LoadContentJson(file);
    if (!doc) {
        Layout empty;
        empty._source = file;
        return empty;
    }
    return Parse(*doc, file, palette);
}

Layout Layout::Parse(const nlohmann::json& doc, const std::string& source, const Palette& palette) {
    Layout layout;
    layout._source = source;
    if (!doc.is_object()) {
        Report(source, "top level", "must be an object");
        return layout;
    }
    const Reader reader(source, palette);
    if (doc.contains("elements")) {
        const nlohmann::json& list = doc["elements"];
        if (!list.is_array())
            Report(source, "elements", "expected a list of elements");
        else
            for (size_t i = 0; i < list.size(); ++i)
                layout._elements.push_back(
                    reader.ReadElement(list[i], "elements[" + std::to_string(i) + "]."));
    }
    if (doc.contains("prototypes")) {
        const nlohmann::json& map = doc["prototypes"];
        if (!map.is_object())
            Report(source, "prototypes", "expected an object of named elements");
        else
            for (const auto& [key, value] : map.items())
                layout._prototypes.emplace(key, reader.ReadElement(value, "prototypes." + key + "."));
    }
    return layout;
}

const Layout::Element* Layout::Find(const std::string& path) const {
    const std::vector<Element>* level = &_elements;
    const Element* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        for (const Element& e : *level)
            if (e.name == name)
                found = &e;
        if (!found || slash == std::string::npos)
            return found;
        level = &found->children;
        start = slash + 1;
    }
    return found;
}

const Layout::Element* Layout::Prototype(const std::string& name) const {
    auto it = _prototypes.find(name);
    if (it == _prototypes.end()) {
        Report(_source, "prototypes." + name, "missing; the scene needs it");
        return nullptr;
    }
    return &it->second;
}

Layout::Built Layout::Build(Engine::Scene& scene, Engine::Transform* parent) const {
    Built built;
    built._source = _source;
    built._scene = &scene;
    built._parent = parent;
    for (const Element& e : _elements)
        Make(e, scene, parent, e.name, built._made);
    return built;
}

Layout::Built Layout::BuildPrototype(const std::string& prototype, Engine::Scene& scene,
                                     Engine::Transform* parent, const std::string& name) const {
    Built built;
    built._source = _source;
    built._scene = &scene;
    built._parent = parent;
    if (const Element* e = Prototype(prototype)) {
        Element named = *e;
        if (!name.empty())
            named.name = name;
        Make(named, scene, parent, "", built._made);
    }
    return built;
}

Layout::Built Layout::ApplyPrototype(const std::string& prototype, Engine::GameObject& root) const {
    Built built;
    built._source = _source;
    built._scene = root.scene();
    built._parent = root.transform();
    if (auto* rt = dynamic_cast<Engine::RectTransform*>(root.transform()))
        built._made.emplace("", rt);
    const Element* e = Prototype(prototype);
    if (!e || !built._scene)
        return built;
    if (auto* rt = dynamic_cast<Engine::RectTransform*>(root.transform()))
        Place(*e, *rt);
    Dress(*e, root);
    MakeChildren(*e, *built._scene, root, "", built._made);
    return built;
}

Engine::RectTransform* Layout::Built::operator[](const std::string& path) const {
    auto it = _made.find(path);
    if (it != _made.end())
        return it->second;
    Report(_source, path.empty() ? std::string("(root)") : path, "missing; the scene needs it");
    if (!_scene)
        return nullptr;
    const size_t slash = path.rfind('/');
    Engine::RectTransform* stand = UiKit::Rect(_scene->CreateGameObject<Engine::RectTransform>(
        slash == std::string::npos ? path : path.substr(slash + 1), _parent));
    _made.emplace(path, stand);
    return stand;
}

Engine::GameObject* Layout::Built::Object(const std::string& path) const {
    Engine::RectTransform* rt = (*this)[path];
    return rt ? rt->gameObject() : nullptr;
}

Engine::Image* Layout::Built::Image(const std::string& path) const {
    Engine::GameObject* go = Object(path);
    if (!go)
        return nullptr;
    if (auto* image = go->GetComponent<Engine::Image>())
        return image;
    Report(_source, path + ".image", "missing; the scene needs it");
    return UiKit::AddImage(go, "", UiKit::ImageLook{});
}

Engine::Text* Layout::Built::Text(const std::string& path) const {
    Engine::GameObject* go = Object(path);
    if (!go)
        return nullptr;
    if (auto* text = go->GetComponent<Engine::Text>())
        return text;
    Report(_source, path + ".text", "missing; the scene needs it");
    return UiKit::AddText(go, "", kSmallestText, false, Engine::Color::white());
}

}  // namespace Scenes
