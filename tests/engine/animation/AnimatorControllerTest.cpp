/*
 * Checks how animation clip JSON becomes an AnimatorController and how an Animator in a node's
 * JSON gets hold of one. The first two tests hand parsed JSON straight to
 * AnimatorController::Parse: one expects a SceneError for each malformed clip, the other reads the
 * tracks and events back. The fixture tests take the longer path, from files in a temporary folder
 * through LoadNode and Resources to the component. No scene is stepped here, so clips are read and
 * looked up but not advanced in time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// One malformed clip and two pieces of text its error must contain. Both are matched as
// substrings, so the rest of the message may be reworded freely.
struct BadClip {
    const char* json;
    const char* path;  // JSON path the message must name
    const char* what;  // and a word of the complaint
};

// Each row breaks one rule, so the complaint can only be about that rule. The first two paths keep
// the colon that follows them: "at /" alone would also match a deeper path, while "at /:" matches
// only the document root. Indexes in a path count from 0: with key times 0.5 and then 0.2 the
// second key is out of order, hence keys/1/time.
const BadClip kBadClips[] = {
    {R"([])", "at /:", "states"},
    {R"({"states": {}})", "at /states:", "one or more states"},
    {R"({"states": {"A": {"length": 0}}})", "/states/A/length", "above 0"},
    {R"({"states": {"A": {"loop": true}}})", "/states/A/length", "missing \"length\""},
    {R"({"states": {"A": {"length": 1, "speed": 2}}})", "/states/A/speed", "unknown field"},
    {R"({"states": {"A": {"length": 1, "tracks": [{"property": "size", "keys": [{"time": 0, "value": 1}]}]}}})",
     "/states/A/tracks/0/property", "\"sprite\""},
    {R"({"states": {"A": {"length": 1, "tracks": [{"property": "scale", "keys": []}]}}})",
     "/states/A/tracks/0/keys", "one or more keys"},
    {R"({"states": {"A": {"length": 1, "tracks": [{"property": "position",
        "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": "left"}]}]}}})",
     "/states/A/tracks/0/keys/1/value", "[x, y]"},
    {R"({"states": {"A": {"length": 1, "tracks": [{"property": "active",
        "keys": [{"time": 0.5, "value": true}, {"time": 0.2, "value": false}]}]}}})",
     "/states/A/tracks/0/keys/1/time", "time order"},
    {R"({"states": {"A": {"length": 1, "tracks": [{"property": "color", "keys": [{"time": 2, "value": "#FFFFFF"}]}]}}})",
     "/states/A/tracks/0/keys/0/time", "after the end"},
    {R"({"states": {"A": {"length": 1, "tracks": [{"property": "color", "keys": [{"time": 0, "value": "#GGG"}]}]}}})",
     "/states/A/tracks/0/keys/0/value", "colour"},
    {R"({"states": {"A": {"length": 1, "events": [{"time": 0.5}]}}})", "/states/A/events/0/name",
     "missing \"name\""},
    {R"({"states": {"A": {"length": 1, "events": [{"time": -1, "name": "X"}]}}})",
     "/states/A/events/0/time", "0 or more"},
};

TEST(AnimatorController, AMalformedClipNamesTheFileAndTheJsonPath) {
    for (const auto& bad : kBadClips) {
        try {
            engine::AnimatorController::Parse(json::parse(bad.json), "assets/Anim/Bad.json");
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // rows are still tried.
            ADD_FAILURE() << "accepted " << bad.json;
        } catch (const engine::SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("assets/Anim/Bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find(bad.path), std::string::npos) << message;
            EXPECT_NE(message.find(bad.what), std::string::npos) << message;
        }
    }
}

// One track of each property kind, with the shorthand forms mixed in: a "." path, a track without
// a path, a scale of two numbers and a colour with alpha. The active key at time 2 lies exactly on
// the clip's length and is accepted; only a key beyond the length is an error.
TEST(AnimatorController, ReadsEveryPropertyKindAndSortsEvents) {
    auto controller = engine::AnimatorController::Parse(json::parse(R"({"states": {"S": {
        "length": 2, "loop": true,
        "tracks": [
          {"path": ".", "property": "scale", "keys": [{"time": 0, "value": [2, 3]}]},
          {"path": "A/B", "property": "position", "keys": [{"time": 0, "value": [1, 2, 3]}]},
          {"property": "color", "keys": [{"time": 1, "value": "#FF000080"}]},
          {"property": "sprite", "keys": [{"time": 0, "value": "Weapon/1_0"}]},
          {"property": "active", "keys": [{"time": 2, "value": false}]}],
        "events": [{"time": 1.5, "name": "Late"}, {"time": 0.5, "name": "Early"}]}}})"),
                                                        "x.json");
    const engine::AnimationClip* s = controller->Find("S");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->length, 2.f);
    ASSERT_EQ(s->tracks.size(), 5u);
    // "." means the animator's own node and is stored as an empty path.
    EXPECT_EQ(s->tracks[0].path, "");
    // A scale given as [2, 3] gets z = 1, so a flat scale does not squash depth to 0.
    EXPECT_EQ(s->tracks[0].keys[0].vector, (engine::Vec3{2, 3, 1}));
    EXPECT_EQ(s->tracks[1].path, "A/B");
    EXPECT_EQ(s->tracks[1].keys[0].vector, (engine::Vec3{1, 2, 3}));
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s->tracks[2].keys[0].color.a, 128 / 255.f, 1e-6f);
    EXPECT_EQ(s->tracks[3].keys[0].sprite, "Weapon/1_0");
    EXPECT_FALSE(s->tracks[4].keys[0].active);
    ASSERT_EQ(s->events.size(), 2u);
    // The JSON lists Late (1.5) before Early (0.5); after parsing they stand in time order.
    EXPECT_EQ(s->events[0].name, "Early");
    EXPECT_EQ(controller->Find("T"), nullptr);
}

// Loads nodes against real clip files. The resources and registry live as long as the test, so
// what one load caches is there for the next.
class AnimatorFromFiles : public ::testing::Test {
protected:
    AnimatorFromFiles() {
        std::filesystem::create_directories(assets / "Anim");
        assets.Write(
            "Anim/Hero.json",
            R"({"states": {"Idle0": {"length": 1, "loop": true}, "Fire0": {"length": 0.2}}})");
        // Valid JSON with a length of the wrong type, so the failure comes from reading the clip
        // and not from the JSON parser.
        assets.Write("Anim/Broken.json", R"({"states": {"Idle0": {"length": "long"}}})");
        engine::RegisterAnimationComponents(registry);
    }
    // Builds a fresh LoadContext for each call. Anything shared between two loads must therefore
    // come from the resources member.
    std::unique_ptr<engine::Node> Load(const json& node) {
        engine::LoadContext context(registry, &resources, "Scene/Main.json");
        return engine::LoadNode(node, context);
    }
    // Returns the error text, or "loaded" when nothing was thrown, so an unexpected success fails
    // the text searches with a readable value.
    std::string LoadError(const json& node) {
        try {
            Load(node);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "loaded";
    }

    // Declared before resources, which takes this folder's path when it is constructed.
    TempFolder assets;
    engine::Resources resources{{assets.path()}};
    engine::ComponentRegistry registry;
};

TEST_F(AnimatorFromFiles, ASceneNodeLoadsItsControllerThroughTheResources) {
    auto node = Load(json::parse(
        R"({"name": "Hero", "components": [{"type": "Animator", "controller": "Anim/Hero", "state": "Idle0"}]})"));
    auto* animator = node->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    EXPECT_EQ(animator->controller()->StateCount(), 2u);
    EXPECT_EQ(animator->defaultState(), "Idle0");
    EXPECT_NE(animator->controller()->file().find("Hero.json"), std::string::npos);

    // Every animator of the same file shares one parsed controller.
    auto second = Load(json::parse(
        R"({"name": "Hero2", "components": [{"type": "Animator", "controller": "Anim/Hero"}]})"));
    // Compares identity, not content: the second load had its own context and still got the same
    // controller object.
    EXPECT_EQ(second->GetComponent<engine::Animator>()->controller(), animator->controller());
}

// A mistake inside the clip is reported against the clip file and its JSON path, while a mistake
// in the component entry is reported against the scene file or the entry's own path.
TEST_F(AnimatorFromFiles, LoadErrorsNameTheFileAndWhereInIt) {
    const std::string broken = LoadError(
        json::parse(R"({"components": [{"type": "Animator", "controller": "Anim/Broken"}]})"));
    EXPECT_NE(broken.find("Broken.json at /states/Idle0/length"), std::string::npos) << broken;
    EXPECT_EQ(LoadError(json::parse(
                  R"({"components": [{"type": "Animator", "controller": "Anim/Broken"}]})")),
              broken)
        << "a broken file fails the same way every time: nothing half-made is kept";

    const std::string missing = LoadError(
        json::parse(R"({"components": [{"type": "Animator", "controller": "Anim/Nope"}]})"));
    EXPECT_NE(missing.find("Scene/Main.json at /components/0"), std::string::npos) << missing;
    EXPECT_NE(missing.find("Anim/Nope"), std::string::npos) << missing;

    // Hero.json defines only Idle0 and Fire0, so a start state of "Run" must be refused while
    // loading, not later when it is played.
    const std::string state = LoadError(json::parse(
        R"({"components": [{"type": "Animator", "controller": "Anim/Hero", "state": "Run"}]})"));
    EXPECT_NE(state.find("\"Run\""), std::string::npos) << state;

    // The key is misspelt on purpose. An unknown field has to be an error, or a typo would quietly
    // leave the animator without a controller.
    const std::string field = LoadError(
        json::parse(R"({"components": [{"type": "Animator", "controler": "Anim/Hero"}]})"));
    EXPECT_NE(field.find("/components/0/controler"), std::string::npos) << field;
}

}  // namespace
