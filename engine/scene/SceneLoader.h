#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"

namespace engine {

class ComponentRegistry;
class Resources;
class TemplateStore;
class Scene;

// Where in which file a scene or template is being read, for error messages.
class LoadContext {
public:
    LoadContext(const ComponentRegistry& registry, const Resources* resources, std::string file)
        : registry(registry), resources(resources), file(std::move(file)) {}

    const ComponentRegistry& registry;
    const Resources* resources;
    std::string file;
    std::string jsonPath;  // JSON pointer of the value being read, "/children/2/components/0"
    const LoadContext* placedBy = nullptr;  // the file that placed this template, if any

    [[noreturn]] void Fail(const std::string& what) const;
};

// Extends the context's JSON path by one part for the duration of a nested read.
class PathScope {
public:
    PathScope(LoadContext& context, const std::string& part)
        : context_(context), saved_(context.jsonPath) {
        context_.jsonPath += "/" + part;
    }
    ~PathScope() { context_.jsonPath = saved_; }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& context_;
    std::string saved_;
};

// Reads a component's authored fields; Done() rejects any field nobody asked for.
class Fields {
public:
    Fields(const nlohmann::json& json, LoadContext& context);
    ~Fields() = default;

    void Read(const char* key, float& out);
    void Read(const char* key, double& out);
    void Read(const char* key, int& out);
    void Read(const char* key, bool& out);
    void Read(const char* key, std::string& out);
    void Read(const char* key, Vec2& out);
    void Read(const char* key, Vec3& out);
    void Read(const char* key, Color& out);
    void Read(const char* key, std::vector<std::string>& out);
    void Read(const char* key, std::vector<float>& out);
    const nlohmann::json* Raw(const char* key);  // marks the key as read
    void Done();
    // Fails naming the file and the JSON path of the field `key`.
    [[noreturn]] void Fail(const char* key, const std::string& what) const;

private:
    const nlohmann::json* Take(const char* key);

    const nlohmann::json& json_;
    LoadContext& context_;
    std::vector<std::string> read_;
};

Vec2 ParseVec2(const nlohmann::json& value, LoadContext& context);
Vec3 ParseVec3(const nlohmann::json& value, LoadContext& context);
Color ParseColor(const nlohmann::json& value, LoadContext& context);

// Builds a node tree from its JSON form. A node may place a template ("template": "UI/Button")
// and then override its name, transform, component fields and descendants ("set").
std::unique_ptr<Node> LoadNode(const nlohmann::json& json, LoadContext& context);

// Adds the top-level nodes of a scene file ({"nodes": [...]}) to `scene`, in file order; each
// node's hooks run as it is added, so later nodes find the earlier ones.
void LoadSceneInto(Scene& scene, std::string_view path, const ComponentRegistry& registry,
                   const Resources& resources);

// Loaded template trees, kept for the whole run. They are never in a scene: copies are made
// with Scene::Instantiate. Changing a template changes every later copy.
class TemplateStore {
public:
    TemplateStore(const Resources& resources, const ComponentRegistry& registry)
        : resources_(resources), registry_(registry) {}

    Node& Load(std::string_view path);     // throws ResourceError / SceneError

private:
    const Resources& resources_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> cache_;
};

}  // namespace engine
