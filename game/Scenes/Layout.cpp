/*
 * Turns a JSON description of interface elements into checked trees of plain data, and those trees
 * into game objects. Parsing runs through Reader, which fills one Element per JSON object and
 * gathers problems in a single list that Parse logs at the end. The build methods walk the trees
 * with Make, Place and Dress and record each RectTransform under its slash-separated path in a
 * Built. Scene code then asks the Built for paths; one that was not made is reported and, while a
 * scene is known, replaced by an empty element. Because building only reads the Layout, one Layout
 * can be built several times.
 */
#include "game/Scenes/Layout.h"

#include <array>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Scene.h"
#include "engine/Log/Log.h"
#include "engine/Resources/ContentProblems.h"
#include "engine/Resources/ContentReader.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Core/Utils/GrayImageComponent.h"
#include "game/Scenes/ContentCache.h"
#include "game/Scenes/ContentJson.h"
#include "game/Scenes/Palette.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace {

using Element = Layout::Element;

// One "file: field: problem" line, worded as every content loader words it.
void Report(const std::string& file, const std::string& field, const std::string& problem) {
    Engine::ContentProblems problems(file);
    problems.Error(field, problem);
    problems.Log();
}

// Text smaller than this cannot be read on a phone held at arm's length.
constexpr int kSmallestText = 36;
// The bestFit error message in ReadText spells both limits out as 36 and 400, so it has to change
// together with these constants.
constexpr int kLargestText = 400;

// ReadText lists the same nine anchors for its "alignment" field and takes their names from here.
// An anchor added there but not here would be called "?".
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

// The view points at the string literals of the table, so it stays valid after the call.
std::string_view AlignmentName(Engine::TextAnchor anchor) {
    for (const auto& [name, a] : kAlignments)
        if (a == anchor)
            return name;
    return "?";
}

// Reads a layout's elements through the content reader; every problem lands in one list, logged
// when the file is read.
class Reader {
  public:
    explicit Reader(const Palette& palette) : _palette(palette) {}

    // Reads one element and, by calling itself, everything below it. Problems go to the list
    // behind the reader, so the result is an element even when the input is bad.
    Element ReadElement(const Engine::ContentReader& r) const {
        using Engine::ContentRule;
        Element e;
        // The early return still hands back an element, so it keeps its place in the list and the
        // entries after it are read as usual.
        if (!r.IsObject()) {
            r.ErrorHere("(document)", "must be an element (an object with a name)");
            e.name = "Unnamed";
            return e;
        }
        // The slash separates path segments in Find and in Built, so a name such as "A/B" could
        // not be told from B under A. The inner test adds its error for the slash only; a missing
        // or empty name falls under the rule given to r.String.
        if (!r.String("name", e.name, ContentRule().Required().NonEmpty()) ||
            e.name.find('/') != std::string::npos) {
            if (e.name.find('/') != std::string::npos)
                r.Error("name", "must be a name without '/'");
            e.name = "Unnamed";
        }
        // The anchors are settled in three steps, each overriding the one before: "stretch", then
        // "anchor", then "anchorMin" and "anchorMax". With stretch on and anchorMin [0, 0.5], the
        // result runs from (0, 0.5) to (1, 1).
        r.Bool("stretch", e.stretch);
        if (e.stretch) {
            e.anchorMin = {0.0f, 0.0f};
            e.anchorMax = {1.0f, 1.0f};
        }
        Engine::Vector2 anchor{0.5f, 0.5f};
        // Without the Has test, an absent "anchor" could put the centre default over the corners
        // that "stretch" has just set.
        if (r.Has("anchor") && r.Vector2("anchor", anchor))
            e.anchorMin = e.anchorMax = anchor;
        r.Vector2("anchorMin", e.anchorMin);
        r.Vector2("anchorMax", e.anchorMax);
        r.Vector2("pivot", e.pivot);
        r.Vector2("size", e.size);
        // With stretched anchors the size is a margin and may shrink the element below its parent.
        const bool stretchedX = e.anchorMin.x != e.anchorMax.x, stretchedY = e.anchorMin.y != e.anchorMax.y;
        // Each axis is judged by itself. With anchors 0 to 1 across and 0.5 to 0.5 up, [-40, 80]
        // is accepted, while [-40, -80] is refused and both numbers go back to 0, not just the bad
        // one.
        if ((!stretchedX && e.size.x < 0.0f) || (!stretchedY && e.size.y < 0.0f)) {
            r.Error("size", "must be [width, height], each 0 or more");
            e.size = {0.0f, 0.0f};
        }
        r.Vector2("position", e.position);
        r.Bool("active", e.active);
        if (auto image = r.Object("image"))
            e.image = ReadImage(*image);
        if (auto text = r.Object("text"))
            e.text = ReadText(*text);
        if (const nlohmann::json* list = r.List("children", ContentRule().Of("elements"))) {
            std::set<std::string> names;
            for (size_t i = 0; i < list->size(); ++i) {
                const Engine::ContentReader item = r.Item("children", *list, i);
                Element child = ReadElement(item);
                // The repeated child is reported but stays in the tree, so both get built and the
                // path leads to the first. Two siblings that both fell back to "Unnamed" are
                // caught here as well.
                if (!names.insert(child.name).second)
                    item.Error("name", "\"" + child.name + "\" is used twice under one parent");
                e.children.push_back(std::move(child));
            }
        }
        return e;
    }

  private:
    // An absent field gives the fallback silently. A string the palette cannot resolve, an array
    // of the wrong length or content, and a value of another type all fall through to the one
    // error at the end.
    Engine::Color ReadColor(const Engine::ContentReader& r, std::string_view field,
                            Engine::Color fallback) const {
        const nlohmann::json* value = r.Find(field);
        if (!value)
            return fallback;
        if (value->is_string())
            if (auto c = _palette.Resolve(value->get<std::string>()))
                return *c;
        // [r, g, b, a] from 0 to 1, for a shade between two hex steps.
        if (value->is_array() && (value->size() == 3 || value->size() == 4)) {
            // Alpha starts at 1, so three numbers give an opaque colour: [0.2, 0.4, 0.6] becomes
            // (0.2, 0.4, 0.6, 1).
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            bool ok = true;
            for (size_t i = 0; i < value->size(); ++i) {
                const nlohmann::json& c = (*value)[i];
                // Once false, ok stays false, and the short circuit keeps get<double> away from an
                // entry that is not a number, where it would throw.
                ok = ok && c.is_number() && c.get<double>() >= 0.0 && c.get<double>() <= 1.0;
                if (ok)
                    channels[i] = c.get<float>();
            }
            if (ok)
                return Engine::Color(channels[0], channels[1], channels[2], channels[3]);
        }
        r.Error(field, "must be a colour: \"#F5C542\", [r, g, b, a] from 0 to 1, or a name from " +
                           std::string(Palette::kFile));
        return fallback;
    }

    Layout::ImageSpec ReadImage(const Engine::ContentReader& r) const {
        Layout::ImageSpec image;
        r.String("sprite", image.sprite);
        image.color = ReadColor(r, "color", image.color);
        r.Bool("raycastTarget", image.raycastTarget);
        r.Bool("preserveAspect", image.preserveAspect);
        r.Bool("radialFill", image.filled);
        r.String("greyedSprite", image.greyedSprite);
        r.Bool("greyable", image.greyable);
        // Dress looks at greyable alone, so naming a greyed sprite has to switch it on; otherwise
        // that sprite would have no effect.
        image.greyable = image.greyable || !image.greyedSprite.empty();
        return image;
    }

    Layout::TextSpec ReadText(const Engine::ContentReader& r) const {
        using Engine::ContentRule;
        Layout::TextSpec text;
        r.String("value", text.value);
        r.Int("size", text.size, ContentRule().Range(kSmallestText, kLargestText));
        r.Bool("bold", text.bold);
        text.color = ReadColor(r, "color", text.color);
        r.Enum(
            "alignment", text.alignment,
            {Engine::TextAnchor::UpperLeft, Engine::TextAnchor::UpperCenter, Engine::TextAnchor::UpperRight,
             Engine::TextAnchor::MiddleLeft, Engine::TextAnchor::MiddleCenter,
             Engine::TextAnchor::MiddleRight, Engine::TextAnchor::LowerLeft, Engine::TextAnchor::LowerCenter,
             Engine::TextAnchor::LowerRight},
            AlignmentName);
        r.Bool("wrap", text.wrap);
        r.Bool("raycastTarget", text.raycastTarget);
        // The presence of the object turns the outline on; its fields only refine it. With neither
        // field given, the outline is black and 3 wide.
        if (auto outline = r.Object("outline")) {
            float width = 3.0f;
            outline->Float("width", width, ContentRule().Range(0.0, 40.0));
            text.outline = std::make_pair(ReadColor(*outline, "color", Engine::Color::black()), width);
        }
        if (r.Has("bestFit")) {
            Engine::Vector2 range{0.0f, 0.0f};
            const bool read = r.Vector2("bestFit", range);
            const int smallest = static_cast<int>(range.x), largest = static_cast<int>(range.y);
            // The casts drop any fraction, so comparing back detects sizes that are not whole:
            // [40, 60] passes, [40.5, 60] fails because 40 differs from 40.5, and [60, 40] fails
            // on order. After a refusal bestFit stays unset and the text keeps its fixed size. If
            // the pair could not be read at all, no second error is added here.
            if (read && (!(range.x >= kSmallestText) || !(range.y >= range.x) || !(range.y <= kLargestText) ||
                         static_cast<float>(smallest) != range.x || static_cast<float>(largest) != range.y))
                r.Error("bestFit",
                        "must be [smallest, largest] whole sizes with 36 <= smallest <= largest <= 400");
            else if (read)
                text.bestFit = std::make_pair(smallest, largest);
        }
        return text;
    }

    // Held by reference, so the palette must outlive the Reader. Parse keeps its Reader for one
    // call only.
    const Palette& _palette;
};

// Stretch comes first so that the anchors, pivot, size and position read from the file have the
// last word over whatever it sets.
void Place(const Element& e, Engine::RectTransform& rt) {
    if (e.stretch)
        rt.Stretch();
    rt.SetAnchors(e.anchorMin, e.anchorMax);
    rt.SetPivot(e.pivot);
    rt.SetSizeDelta(e.size);
    rt.SetAnchoredPosition(e.position);
}

// Adds the components the element asks for and leaves its name, placement and active state alone,
// which lets ApplyPrototype use it on an object made elsewhere.
void Dress(const Element& e, Engine::GameObject& go) {
    if (e.image) {
        Engine::Image* image = UiKit::AddImage(
            &go, e.image->sprite,
            UiKit::ImageLook{e.image->color, e.image->raycastTarget, e.image->preserveAspect});
        if (e.image->filled) {
            image->type = Engine::Image::Type::Filled;
            image->fillOrigin = Engine::Image::Origin360::Top;
        }
        // Without a greyed sprite the normal one is passed twice, so the component has a sprite
        // for both states. BuildDistricts later fetches this component from the price button.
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

// Declared ahead because Make and MakeChildren call each other.
void MakeChildren(const Element& e, Engine::Scene& scene, Engine::GameObject& go, const std::string& path,
                  std::map<std::string, Engine::RectTransform*, std::less<>>& made);

// Makes the object, places and dresses it, then does the same for its children, depth first. The
// map keeps the first element recorded under a path, since emplace does not replace an entry.
Engine::RectTransform* Make(const Element& e, Engine::Scene& scene, Engine::Transform* parent,
                            const std::string& path,
                            std::map<std::string, Engine::RectTransform*, std::less<>>& made) {
    Engine::GameObject* go = scene.CreateGameObject<Engine::RectTransform>(e.name, parent);
    Engine::RectTransform* rt = UiKit::Rect(go);
    Place(e, *rt);
    Dress(e, *go);
    made.emplace(path, rt);
    MakeChildren(e, scene, *go, path, made);
    // Done after the whole subtree is made. An inactive element is in the map like the others, so
    // scene code can fetch it by path and switch it on later.
    if (!e.active)
        go->SetActive(false);
    return rt;
}

void MakeChildren(const Element& e, Engine::Scene& scene, Engine::GameObject& go, const std::string& path,
                  std::map<std::string, Engine::RectTransform*, std::less<>>& made) {
    // Below a root recorded as "", a child is "Price" and not "/Price"; below "Card" it is
    // "Card/Price".
    for (const Element& child : e.children)
        Make(child, scene, go.transform(), path.empty() ? child.name : path + "/" + child.name, made);
}

}  // namespace

Layout Layout::Load(const std::string& name) {
    // Read once per run while the file (and the palette it names colours from) stay the same;
    // one with problems is read, and reported, again each time.
    static ContentCache<Layout> cache;
    const std::string file = kFolder + name + ".json";
    const Palette& palette = Palette::Shipped();
    // Returned by value, so each caller has its own copy and cannot alter the cached one.
    if (const Layout* kept = cache.Find(file, palette.generation()))
        return *kept;
    Layout layout = Load(name, palette);
    // A file that could not be loaded also leaves _clean false, so the next call tries it again.
    if (layout._clean)
        cache.Keep(file, layout, palette.generation());
    return layout;
}

Layout Layout::Load(const std::string& name, const Palette& palette) {
    const std::string file = kFolder + name + ".json";
    auto doc = LoadContentJson(file);
    // The empty layout keeps its source, so later reports about missing elements still name the
    // file.
    if (!doc) {
        Layout empty;
        empty._source = file;
        return empty;
    }
    return Parse(*doc, file, palette);
}

// The elements hold their own copies of the values, so the document is not needed after the call.
Layout Layout::Parse(const nlohmann::json& doc, const std::string& source, const Palette& palette) {
    Layout layout;
    layout._source = source;
    // Elements and prototypes write to this one list, so a problem in either keeps the layout from
    // counting as clean.
    Engine::ContentProblems problems(source);
    const Engine::ContentReader r(doc, problems);
    const Reader reader(palette);
    if (!r.IsObject()) {
        r.ErrorHere("top level", "must be an object");
    } else {
        if (const nlohmann::json* list = r.List("elements", Engine::ContentRule().Of("elements")))
            for (size_t i = 0; i < list->size(); ++i)
                layout._elements.push_back(reader.ReadElement(r.Item("elements", *list, i)));
        // A prototype is looked up by its key here, not by the "name" inside it. That name is
        // still read and goes to the built object unless BuildPrototype is given another.
        if (auto prototypes = r.Object("prototypes"))
            for (const auto& [key, value] : prototypes->json().items())
                layout._prototypes.emplace(
                    key, reader.ReadElement(Engine::ContentReader(value, problems, "prototypes." + key)));
    }
    problems.Log();
    layout._clean = problems.empty();
    return layout;
}

// Goes down one level per segment: for "Card/PlayButton" it matches "Card", then looks for
// "PlayButton" from index 5 among the children of Card. The pointer leads into this Layout and is
// good only while the Layout lives.
const Layout::Element* Layout::Find(const std::string& path) const {
    const std::vector<Element>* level = &_elements;
    const Element* found = nullptr;
    size_t start = 0;
    // The comparison includes the end so that the empty segment after a trailing slash is looked
    // up too: "Card/" then does not answer with Card.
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

// Callers must check for null, which means the prototype is missing and has just been reported.
// Otherwise the pointer leads into _prototypes and lives no longer than this Layout.
const Layout::Element* Layout::Prototype(const std::string& name) const {
    auto it = _prototypes.find(name);
    if (it == _prototypes.end()) {
        Report(_source, "prototypes." + name, "missing; the scene needs it");
        return nullptr;
    }
    return &it->second;
}

// The Built copies the source name but holds plain pointers to the scene, the parent and the
// elements, so it may outlive the Layout but must not be used once those objects are gone.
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
        // Renaming works on a copy, children included, because the stored prototype serves further
        // builds.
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
    // Recorded before the prototype is looked up, so "" leads to the given object even when the
    // prototype is missing.
    if (auto* rt = dynamic_cast<Engine::RectTransform*>(root.transform()))
        built._made.emplace("", rt);
    const Element* e = Prototype(prototype);
    if (!e || !built._scene)
        return built;
    // An object with a plain Transform skips the placement but still gets the look and the
    // children. Its name and active state are not touched in either case.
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
    // Under the nearest element of its path that was made, so what the scene hangs on it still
    // moves and fades with its neighbours.
    const size_t slash = path.rfind('/');
    Engine::Transform* parent = _parent;
    for (size_t end = slash; end != std::string::npos && end > 0; end = path.rfind('/', end - 1))
        if (auto found = _made.find(path.substr(0, end)); found != _made.end()) {
            parent = found->second;
            break;
        }
    Engine::RectTransform* stand = UiKit::Rect(_scene->CreateGameObject<Engine::RectTransform>(
        slash == std::string::npos ? path : path.substr(slash + 1), parent));
    // Recorded so that the next request gets the same object without a second report. This is why
    // _made is mutable, and from here on Has answers true for the path.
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
    // An empty text in the smallest permitted size; the caller can set its value as on one that
    // came from the layout.
    return UiKit::AddText(go, "", kSmallestText, false, Engine::Color::white());
}

}  // namespace Scenes
