/*
 * Builds node trees from JSON files in a temporary folder and checks both the trees and the
 * messages given when one can't be built. A load goes through a TemplateStore or LoadSceneInto,
 * which get component types from the registry and files from Resources. SetUp has to register the
 * component types before a load names them. The error tests search the message for a piece of text
 * and don't compare the whole of it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "support/Probe.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A component with no authored fields of its own.
struct Plain : engine::Behaviour<Plain> {
    static constexpr const char* kTypeName = "Plain";
};

struct LoaderFixture : ::testing::Test {
    TempFolder folder;
    // Declared after folder because members are initialised in declaration order and this one
    // calls folder.path().
    const fs::path& dir = folder.path();
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::Resources> resources;

    void SetUp() override {
        registry.Register<enginetest::Probe>();
        registry.Register<Plain>();
        resources = std::make_unique<engine::Resources>(std::vector<fs::path>{dir});
    }
    void Write(const std::string& name, const std::string& text) { folder.Write(name, text); }
    // Loads the path and returns the text of the exception it throws. A load that throws nothing
    // yields no message, so the searches in the tests below fail.
    std::string LoadError(const std::string& path) {
        // A store of its own for each call, so a template loaded by an earlier call can't be
        // handed back.
        engine::TemplateStore store(*resources, registry);
        try {
            store.Load(path);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LoaderFixture, ATemplateIsPlacedAndOverridden) {
    Write("UI/Button.json", R"({"name": "Button", "size": [100, 40],
        "components": [{"type": "Probe", "speed": 2}],
        "children": [{"name": "Label", "position": [0, 5]}]})");
    Write("Scene/Row.json", R"({"name": "Row", "children": [
        {"template": "UI/Button", "name": "ButtonBuy", "position": [10, 0],
         "components": [{"type": "Probe", "speed": 7}],
         "set": {"Label": {"position": [0, 9]}}}]})");
    engine::TemplateStore store(*resources, registry);
    engine::Node& row = store.Load("Scene/Row");
    engine::Node& button = row.Find("ButtonBuy");
    // Row gives a position but no size, so x is 10 from Row while the width of 100 comes through
    // from the template.
    EXPECT_EQ(button.localPosition().x, 10);
    EXPECT_EQ(button.rect().size.x, 100);
    EXPECT_EQ(button.components().size(), 1u) << "the override reuses the template's component";
    EXPECT_EQ(button.GetComponent<enginetest::Probe>()->speed, 7);
    // The "set" entry reaches a child inside the placed template by name and replaces its y of 5
    // with 9.
    EXPECT_EQ(button.Find("Label").localPosition().y, 9);
    EXPECT_EQ(&store.Load("Scene/Row"), &row) << "templates are loaded once";
}

TEST_F(LoaderFixture, AuthorMistakesNameTheFileAndTheJsonPath) {
    // Places in the messages count array entries from 0, so /children/1 is the second child. The
    // "set" case stops after the colon: it checks the place and leaves the reason open.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"name": "A", "children": [{"components": [{"type": "Nope"}]}]})",
         "Bad.json at /children/0/components/0: unknown component type \"Nope\""},
        {R"({"name": "A", "components": [{"type": "Probe", "sped": 1}]})",
         "Bad.json at /components/0/sped: unknown field \"sped\""},
        {R"({"name": "A", "positon": [1, 2]})", "Bad.json at /positon: unknown node field"},
        {R"({"name": "A", "position": [1, "x"]})", "Bad.json at /position: expected a number"},
        {R"({"name": "A", "components": [{"type": "Probe", "speed": "fast"}]})",
         "Bad.json at /components/0/speed: expected a number"},
        {R"({"name": "A", )", "Bad.json: not valid JSON"},
        {R"({"name": "A", "children": [{}, {"components": [{"type": "Plain", "speed": 1}]}]})",
         "Bad.json at /children/1/components/0/speed: unknown field \"speed\""},
        {R"({"name": "A", "children": [{"template": "UI/Nope"}]})",
         "Bad.json at /children/0/template: resource \"UI/Nope\" not found"},
        {R"({"name": "A", "children": [{"name": "L"}], "set": {"L": {"template": "UI/Row"}}})",
         "Bad.json at /set/L/template: "},
        {R"({"name": "A", "children": [{"template": "Bad"}]})",
         "Bad.json at /children/0/template: the template \"Bad\" places itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("Bad.json", c.text);
        resources = std::make_unique<engine::Resources>(std::vector<fs::path>{dir});  // no cache
        const std::string error = LoadError("Bad");
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(LoaderFixture, AMissingResourceNamesThePathItLookedFor) {
    const std::string error = LoadError("HeroBullet/99");
    EXPECT_NE(error.find("\"HeroBullet/99\" not found"), std::string::npos) << error;
}

TEST_F(LoaderFixture, ASceneFileAddsItsNodesInOrder) {
    Write("Scene/Main.json", R"({"nodes": [{"name": "MainCamera"}, {"name": "MainCanvas"}]})");
    engine::Runtime runtime;
    engine::Scene scene(runtime);
    engine::LoadSceneInto(scene, "Scene/Main", registry, *resources);
    // Ends the test on a wrong count, so the Child(0) and Child(1) lookups below never run on a
    // scene with fewer nodes.
    ASSERT_EQ(scene.root().ChildCount(), 2u);
    EXPECT_EQ(scene.root().Child(0)->name(), "MainCamera");
    EXPECT_EQ(scene.root().Child(1)->name(), "MainCanvas");
}

}  // namespace
