/*
 * Builds node trees from JSON. LoadSceneInto and TemplateStore::Load fetch a document and hand it
 * to LoadNode, which makes a bare node or first builds the template it names, then lays the
 * object's own fields over it; children and nested templates come back through LoadNode. Component
 * settings go to each component's Deserialize, and Fields offers typed reads of such an object
 * while noting which keys were asked for. A LoadContext travels along with the file name and the
 * position inside it, so a mistake is thrown as an error that says where it is.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

namespace engine {

using nlohmann::json;

// Always throws, so callers use a value right after its check without an else branch. An empty
// path is shown as the top of the file: "menu.json at /: expected a node object".
void LoadContext::Fail(const std::string& what) const {
    throw SceneError(file + " at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what);
}

namespace {

float Number(const json& v, LoadContext& context) {
    if (!v.is_number()) context.Fail("expected a number, found " + v.dump());
    return v.get<float>();
}

}  // namespace

// A single number fills both axes: 2 gives (2, 2).
Vec2 ParseVec2(const json& v, LoadContext& context) {
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    if (!v.is_array() || v.size() != 2) context.Fail("expected [x, y], found " + v.dump());
    return {Number(v[0], context), Number(v[1], context)};
}

// A single number fills all three axes, while a pair leaves z at 0: [4, 5] gives (4, 5, 0). Where
// 0 is a bad default, as for a scale, the caller has to correct it.
Vec3 ParseVec3(const json& v, LoadContext& context) {
    if (v.is_number()) return {v.get<float>(), v.get<float>(), v.get<float>()};
    if (!v.is_array() || (v.size() != 2 && v.size() != 3))
        context.Fail("expected [x, y] or [x, y, z], found " + v.dump());
    return {Number(v[0], context), Number(v[1], context), v.size() == 3 ? Number(v[2], context) : 0.f};
}

Color ParseColor(const json& v, LoadContext& context) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The digits are checked before std::stoi sees them, because it throws its own exceptions
        // on text without digits and would accept a sign or a space.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            // Two hex digits become 0 to 1: in "#FF8000" the pairs at 1, 3 and 5 are 255, 128 and
            // 0, giving 1, about 0.502 and 0. Without a fourth pair alpha is 1.
            auto channel = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
            return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        }
        context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + v.dump());
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        context.Fail("expected a colour [r, g, b, a], found " + v.dump());
    // List entries are used as written, neither divided by 255 nor clamped, so full red is [1, 0,
    // 0] here.
    return {Number(v[0], context), Number(v[1], context), Number(v[2], context),
            v.size() == 4 ? Number(v[3], context) : 1.0f};
}

Fields::Fields(const json& json, LoadContext& context) : json_(json), context_(context) {
    if (!json_.is_object()) context_.Fail("expected an object of fields");
}

// Every read goes through here, so that Done knows which keys were asked for. A missing key gives
// null and the Read overloads then leave `out` alone, which keeps a default or a value set earlier
// by a template. A key holding a JSON null is present, and so fails the type checks.
const json* Fields::Take(const char* key) {
    if (!json_.contains(key)) return nullptr;
    read_.emplace_back(key);
    return &json_.at(key);
}

// Counts the key as read but checks nothing about its value; that is left to the caller.
const json* Fields::Raw(const char* key) { return Take(key); }

void Fields::Fail(const char* key, const std::string& what) const {
    PathScope scope(context_, key);
    context_.Fail(what);
}

void Fields::Read(const char* key, float& out) {
    if (auto* v = Take(key)) {
        if (!v->is_number()) Fail(key, "expected a number, found " + v->dump());
        out = v->get<float>();
    }
}
void Fields::Read(const char* key, double& out) {
    if (auto* v = Take(key)) {
        if (!v->is_number()) Fail(key, "expected a number, found " + v->dump());
        out = v->get<double>();
    }
}
void Fields::Read(const char* key, int& out) {
    if (auto* v = Take(key)) {
        // A number written with a fraction is refused even when it is whole: 3 passes, 3.0 does
        // not.
        if (!v->is_number_integer()) Fail(key, "expected a whole number, found " + v->dump());
        out = v->get<int>();
    }
}
void Fields::Read(const char* key, bool& out) {
    if (auto* v = Take(key)) {
        if (!v->is_boolean()) Fail(key, "expected true or false, found " + v->dump());
        out = v->get<bool>();
    }
}
void Fields::Read(const char* key, std::string& out) {
    if (auto* v = Take(key)) {
        if (!v->is_string()) Fail(key, "expected a text, found " + v->dump());
        out = v->get<std::string>();
    }
}
void Fields::Read(const char* key, Vec2& out) {
    if (auto* v = Take(key)) {
        // The parser knows only the context, so the key has to be on the path before it runs for
        // its errors to point at this field.
        PathScope scope(context_, key);
        out = ParseVec2(*v, context_);
    }
}
void Fields::Read(const char* key, Vec3& out) {
    if (auto* v = Take(key)) {
        PathScope scope(context_, key);
        out = ParseVec3(*v, context_);
    }
}
void Fields::Read(const char* key, Color& out) {
    if (auto* v = Take(key)) {
        PathScope scope(context_, key);
        out = ParseColor(*v, context_);
    }
}
void Fields::Read(const char* key, std::vector<std::string>& out) {
    if (auto* v = Take(key)) {
        if (!v->is_array()) Fail(key, "expected a list of texts, found " + v->dump());
        // The list replaces what `out` held rather than adding to it; an empty list in the file
        // therefore clears it.
        out.clear();
        for (const auto& item : *v) {
            if (!item.is_string()) Fail(key, "expected a list of texts, found " + v->dump());
            out.push_back(item.get<std::string>());
        }
    }
}
void Fields::Read(const char* key, std::vector<float>& out) {
    if (auto* v = Take(key)) {
        if (!v->is_array()) Fail(key, "expected a list of numbers, found " + v->dump());
        out.clear();
        for (const auto& item : *v) {
            if (!item.is_number()) Fail(key, "expected a list of numbers, found " + v->dump());
            out.push_back(item.get<float>());
        }
    }
}

// Catches misspelt keys by failing on the first one that was never taken. It has to follow the
// last read, and a key read only under some condition counts as unknown when that condition is
// false.
void Fields::Done() {
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        if (it.key() == "type") continue;
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
            Fail(it.key().c_str(), "unknown field \"" + it.key() + "\"");
    }
}

namespace {

// The keys a node object may hold. A new one must be added here as well as read below, or the
// check in ApplyNodeFields rejects it. "template" is listed because LoadNode passes on the same
// object it took the template from.
const char* const kNodeKeys[] = {"name",  "active", "position", "scale",      "rotation", "size",
                                 "pivot", "anchor", "template", "components", "children", "set"};

void ApplyComponents(Node& node, const json& list, LoadContext& context) {
    PathScope scope(context, "components");
    if (!list.is_array()) context.Fail("expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        PathScope item(context, std::to_string(i));
        const json& entry = list[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            context.Fail("a component needs a \"type\"");
        const std::string type = entry["type"].get<std::string>();
        Component* target = nullptr;
        // An entry whose type is already on the node changes that component instead of adding one.
        // This is how a placed template gets its components adjusted, and it also means that two
        // entries of one type in a list both write to the same component.
        for (const auto& c : node.components())
            if (type == c->TypeName()) target = c.get();
        if (!target) {
            auto made = context.registry.Create(type);
            if (!made) context.Fail("unknown component type \"" + type + "\"");
            target = &node.AttachComponent(std::move(made));
        }
        json fields = entry;
        fields.erase("type");
        target->Deserialize(fields, context);
    }
}

// Declared ahead because ApplySet and ApplyNodeFields call each other: a "set" entry is itself a
// set of node fields, and may hold a further "set".
void ApplyNodeFields(Node& node, const json& j, LoadContext& context);

void ApplySet(Node& node, const json& set, LoadContext& context) {
    PathScope scope(context, "set");
    if (!set.is_object()) context.Fail("expected an object of \"path\": {fields}");
    // The JSON library keeps object keys sorted, so entries apply in key order and not as written.
    // This matters when one entry renames a node that another one looks up.
    for (auto it = set.begin(); it != set.end(); ++it) {
        PathScope item(context, it.key());
        // ApplyNodeFields accepts this key but does not act on it, so without this check the
        // template would be silently ignored.
        if (it.value().is_object() && it.value().contains("template")) {
            PathScope key(context, "template");
            context.Fail("a \"set\" entry changes a placed node and cannot place a template");
        }
        const std::string& path = it.key();
        // "." is the placed node itself; an empty path names nothing.
        Node* target = path == "." ? &node : path.empty() ? nullptr : node.TryFindPath(path);
        if (!target) context.Fail("no descendant \"" + path + "\" in the template");
        ApplyNodeFields(*target, it.value(), context);
    }
}

void ApplyNodeFields(Node& node, const json& j, LoadContext& context) {
    if (!j.is_object()) context.Fail("expected a node object");
    // Keys are checked before the node is touched. The fields are then applied in the fixed order
    // below, whatever their order in the file.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), it.key()) == std::end(kNodeKeys)) {
            PathScope scope(context, it.key());
            context.Fail("unknown node field \"" + it.key() + "\"");
        }
    // Runs `apply` only for a key that is present, so a node built from a template keeps whatever
    // the placing object doesn't mention.
    auto read = [&](const char* key, auto&& apply) {
        if (j.contains(key)) {
            PathScope scope(context, key);
            apply(j[key]);
        }
    };
    read("name", [&](const json& v) {
        if (!v.is_string()) context.Fail("expected a text");
        node.SetName(v.get<std::string>());
    });
    read("active", [&](const json& v) {
        if (!v.is_boolean()) context.Fail("expected true or false");
        node.SetActive(v.get<bool>());
    });
    read("position", [&](const json& v) { node.SetLocalPosition(ParseVec3(v, context)); });
    read("scale", [&](const json& v) {
        Vec3 s = ParseVec3(v, context);
        // ParseVec3 gives a pair z = 0, which would flatten the node: [2, 3] becomes (2, 3, 1)
        // here. A single number still scales all three axes.
        if (v.is_array() && v.size() == 2) s.z = 1;
        node.SetLocalScale(s);
    });
    read("rotation", [&](const json& v) { node.SetLocalRotation(Number(v, context)); });
    read("size", [&](const json& v) { node.rect().size = ParseVec2(v, context); });
    read("pivot", [&](const json& v) { node.rect().pivot = ParseVec2(v, context); });
    read("anchor", [&](const json& v) { node.rect().anchor = ParseVec2(v, context); });
    if (j.contains("components")) ApplyComponents(node, j["components"], context);
    if (j.contains("children")) {
        PathScope scope(context, "children");
        const json& children = j["children"];
        if (!children.is_array()) context.Fail("expected a list of nodes");
        for (size_t i = 0; i < children.size(); ++i) {
            PathScope item(context, std::to_string(i));
            // Children are appended, after any that the template brought; changing one of the
            // template's own takes a "set" entry.
            node.AddChild(LoadNode(children[i], context));
        }
    }
    // Last, so that its paths can reach the template's descendants as well as the children just
    // added.
    if (j.contains("set")) ApplySet(node, j["set"], context);
}

}  // namespace

std::unique_ptr<Node> LoadNode(const json& j, LoadContext& context) {
    if (!j.is_object()) context.Fail("expected a node object");
    std::unique_ptr<Node> node;
    if (j.contains("template")) {
        PathScope scope(context, "template");
        if (!j["template"].is_string()) context.Fail("expected a resource path");
        if (!context.resources) context.Fail("templates need resources");
        const std::string path = j["template"].get<std::string>();
        // The template is a file of its own, so it gets a fresh context and its errors name that
        // file. `placedBy` points at the caller's context, which outlives this nested load.
        LoadContext inner(context.registry, context.resources, path + ".json");
        inner.placedBy = &context;
        // Walks the chain of files being loaded, since a loop would otherwise recurse without end.
        // If a.json places b and b.json places a, the second a.json matches the outermost context.
        // The comparison relies on every context being named as path plus ".json".
        for (const LoadContext* outer = &context; outer; outer = outer->placedBy)
            if (outer->file == inner.file)
                context.Fail("the template \"" + path + "\" places itself");
        const json* templateJson = nullptr;
        try {
            templateJson = &context.resources->LoadJson(path);
        } catch (const ResourceError& e) {
            // Name the file that asked for the template, not only the one that is missing.
            throw ResourceError(context.file + " at " + context.jsonPath + ": " + e.what());
        }
        // Outside the try block, so an error about a deeper missing template, already worded by
        // the nested call, isn't wrapped again at each level.
        node = LoadNode(*templateJson, inner);
    } else {
        node = std::make_unique<Node>("Node");
    }
    // Uses the outer context: these fields belong to the placing file, even when the node came
    // from a template.
    ApplyNodeFields(*node, j, context);
    return node;
}

void LoadSceneInto(Scene& scene, std::string_view path, const ComponentRegistry& registry,
                   const Resources& resources) {
    const json& j = resources.LoadJson(path);
    LoadContext context(registry, &resources, std::string(path) + ".json");
    if (!j.is_object() || !j.contains("nodes") || !j["nodes"].is_array())
        context.Fail("a scene file holds {\"nodes\": [...]}");
    // Owns the trees until they are added, so a failure part-way frees them and leaves the scene
    // unchanged.
    std::vector<std::unique_ptr<Node>> nodes;
    {
        PathScope scope(context, "nodes");
        for (size_t i = 0; i < j["nodes"].size(); ++i) {
            PathScope item(context, std::to_string(i));
            nodes.push_back(LoadNode(j["nodes"][i], context));
        }
    }
    // Everything is read before anything wakes, so an author's mistake stops start-up cleanly.
    for (auto& node : nodes) scene.Add(std::move(node));
}

// Builds each path once and returns the same stored node afterwards. The store keeps ownership,
// and a change to that node shows in whatever is copied from it later. It is cached only after
// loading succeeds, so a failed path is tried again on the next call. Templates nested inside are
// built by LoadNode and get no entry of their own.
Node& TemplateStore::Load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end()) return *it->second;
    const json& j = resources_.LoadJson(path);
    LoadContext context(registry_, &resources_, std::string(path) + ".json");
    auto node = LoadNode(j, context);
    return *cache_.emplace(std::string(path), std::move(node)).first->second;
}

}  // namespace engine
