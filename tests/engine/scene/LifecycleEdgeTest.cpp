/*
 * Checks that a scene stays consistent when its own callbacks change it: hooks that hide, show,
 * remove or throw, a Draw that rebuilds the tree, and a system made while systems step.
 * TreeFixture builds a small tree of probes that write their lifecycle calls to a shared journal,
 * and a test plants a hook on one probe, triggers the walk that calls it, then counts entries.
 * Exceptions from hooks end up in the fixture's error list through the runtime. The last test
 * needs no tree and follows which scene counts as active.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/scene/Runtime.h"
#include "support/Probe.h"

using engine::Node;
using engine::Scene;
using enginetest::Journal;
using enginetest::Probe;

namespace {

// A parent "P" with children "A", "B", "C", each with a probe; `hidden` adds the tree inactive.
struct TreeFixture : ::testing::Test {
    std::vector<std::string> errors;  // before the scene: its teardown may still report
    Node* p = nullptr;
    engine::Runtime runtime;
    // Comes after `runtime` so that it is destroyed first, while the runtime it refers to still
    // exists.
    Scene scene{runtime};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    TreeFixture() {
        runtime.onError = [this](const std::string& e) { errors.push_back(e); };
    }
    // The tree is put together, and hidden if asked, before it joins the scene, so a hidden one
    // runs no hooks until it is shown. The scene owns the nodes; `p` is stale once P is destroyed
    // and until the next Build.
    void Build(bool hidden) {
        auto root = std::make_unique<Node>("P");
        root->AddComponent<Probe>(journal);
        for (const char* name : {"A", "B", "C"})
            root->CreateChild(name).AddComponent<Probe>(journal);
        root->SetActive(!hidden);
        p = &scene.Add(std::move(root));
    }
    Probe& At(const char* name) {
        // P is handled apart because Find is called on P to look up the nodes below it.
        Node& n = std::string(name) == "P" ? *p : p->Find(name);
        return n.RequireComponent<Probe>();
    }
    long Count(const std::string& entry) const {
        return std::count(journal->begin(), journal->end(), entry);
    }
    // Destroy is carried out in EndFrame, so a step alone would leave doomed nodes in place.
    void Frame() {
        scene.Step(0.025f);
        scene.EndFrame();
    }
};

// Every node is active exactly when its parent is and it is itself, and every probe has had
// one more OnEnable than OnDisable exactly when it is live.
void ExpectConsistent(const Node& node, bool parentActive) {
    SCOPED_TRACE(node.Path());
    EXPECT_EQ(node.activeInHierarchy(), parentActive && node.activeSelf());
    if (const auto* probe = node.GetComponent<Probe>()) {
        // `enables` is compared as a balance, not a total: a probe enabled, disabled and enabled
        // again must stand at 1.
        EXPECT_EQ(probe->enables, node.activeInHierarchy() ? 1 : 0);
    }
    for (const auto& child : node.children()) ExpectConsistent(*child, node.activeInHierarchy());
}

TEST_F(TreeFixture, SetActiveInsideOnEnableOrOnDisableLeavesTheTreeConsistent) {
    // A panel that hides itself as it is shown: its children must not wake under it.
    Build(true);
    // The hook runs while P is being shown, before the walk reaches the children. The walk has to
    // notice that P is hidden again, so A, B and C do not even get Awake.
    At("P").onEnable = [&] { p->SetActive(false); };
    p->SetActive(true);
    EXPECT_EQ(*journal, (Journal{"P.Awake", "P.OnEnable", "P.OnDisable"}));
    ExpectConsistent(*p, true);

    // A child that shows its parent again while the parent is being hidden.
    scene.DestroyImmediate(*p);
    Build(false);
    // The flag lives in the lambda and lets it act only the first time; later disabling, such as
    // the scene's teardown, must not show P again.
    At("C").onDisable = [this, once = true]() mutable {
        if (std::exchange(once, false)) p->SetActive(true);
    };
    journal->clear();
    p->SetActive(false);
    EXPECT_TRUE(p->activeInHierarchy());
    // Children are disabled before their parent, so P's turn had not come when C showed it again,
    // and it must then be passed over.
    EXPECT_EQ(Count("P.OnDisable"), 0) << ::testing::PrintToString(*journal);
    ExpectConsistent(*p, true);
}

TEST_F(TreeFixture, AHookThatRemovesSiblingsDoesNotMakeTheWalkSkipOrOverrun) {
    // Shown: a one-time hint that removes itself as it wakes must not hide its next sibling.
    Build(true);
    // When A leaves, B moves from index 1 to 0. A walk that simply went on to index 1 would land
    // on C and never enable B.
    At("A").onEnable = [&] { scene.DestroyImmediate(p->Find("A")); };
    p->SetActive(true);
    EXPECT_EQ(p->TryFind("A"), nullptr);
    EXPECT_EQ(Count("B.OnEnable"), 1);
    ExpectConsistent(*p, true);

    // Hidden and destroyed: the last child removes the two before it.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        scene.DestroyImmediate(*p);
        // Cleared between removing the old tree and building the new one, so the old tree's hooks
        // do not enter the counts below.
        journal->clear();
        Build(false);
        auto removeOthers = [&] {
            for (const char* name : {"A", "B"})
                if (Node* n = p->TryFind(name)) scene.DestroyImmediate(*n);
        };
        if (destroy)
            At("C").onDestroy = removeOthers;
        else
            At("C").onDisable = removeOthers;
        destroy ? scene.DestroyImmediate(*p) : p->SetActive(false);
        for (const char* name : {"A", "B", "C"}) {
            EXPECT_EQ(Count(std::string(name) + ".OnDisable"), 1) << name;
            // Hiding P destroys only A and B, through C's hook, so C has no OnDestroy. Destroying
            // P gives all three exactly one, whether the hook or the outer walk got to them.
            EXPECT_EQ(Count(std::string(name) + ".OnDestroy"),
                      destroy || name != std::string("C") ? 1 : 0)
                << name;
        }
    }
}

TEST_F(TreeFixture, SetParentRefusesALoopOrANodeWithoutAParent) {
    Build(false);
    Node& a = p->Find("A");
    Node& grandchild = a.CreateChild("G");
    // Both targets would close a loop: A under itself, and A under its own child G.
    for (Node* target : {&a, &grandchild}) {
        SCOPED_TRACE(target->Path());
        EXPECT_THROW(a.SetParent(target), engine::SceneError);
        // The refusal must come before anything is changed, so A is still under P after the throw.
        EXPECT_EQ(a.parent(), p);
    }
    EXPECT_THROW(scene.root().SetParent(p), engine::SceneError);
    Node& b = p->Find("B");
    scene.DestroyImmediate(b);
    EXPECT_THROW(b.SetParent(p), engine::SceneError)
        << "a destroyed node is not moved back into the tree";
}

TEST_F(TreeFixture, AThrowingStartIsReportedAndTheFrameGoesOn) {
    Build(false);
    At("A").onStart = [] { throw std::runtime_error("no table"); };
    EXPECT_NO_THROW(Frame());
    ASSERT_EQ(errors.size(), 1u);
    // The report must carry both the path of the failing node and the text of the exception.
    EXPECT_NE(errors[0].find("P/A"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no table"), std::string::npos) << errors[0];
    // A is left out because its Start failed; the others must still get their Update in the same
    // frame.
    for (const char* name : {"P", "B", "C"})
        EXPECT_EQ(Count(std::string(name) + ".Update"), 1) << name;
}

TEST_F(TreeFixture, AThrowingOnDisableOrOnDestroyStillCompletesTheDestruction) {
    Build(false);
    At("B").onDisable = [] { throw std::runtime_error("disable failed"); };
    At("C").onDestroy = [] { throw std::runtime_error("destroy failed"); };
    // Taken while P is alive, so it can show afterwards that the node is really gone.
    engine::Handle<Node> handle(p);
    scene.Destroy(*p);
    EXPECT_NO_THROW(scene.EndFrame());
    EXPECT_FALSE(handle);
    EXPECT_EQ(scene.TryFind("P"), nullptr);
    // B's failed OnDisable must not cost it its OnDestroy, and neither exception may stop the walk
    // for the remaining nodes.
    for (const char* name : {"P", "A", "B", "C"})
        EXPECT_EQ(Count(std::string(name) + ".OnDestroy"), 1) << name;
    // One report for each of the two throws.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(TreeFixture, AComponentRemovedFromItsOwnHooksIsDestroyedOnce) {
    Build(false);
    for (const char* name : {"A", "B"}) {
        // The hooks run after this loop has ended, so they capture these pointers by value.
        Node* node = &p->Find(name);
        Probe* probe = &At(name);
        (name == std::string("A") ? probe->onDestroy : probe->onDisable) = [node, probe] {
            // Asks for removal while the component is already being destroyed, from OnDestroy for
            // A and from OnDisable for B. This must not start a second destruction.
            node->RemoveComponent(*probe);
        };
    }
    scene.DestroyImmediate(*p);
    EXPECT_EQ(Count("A.OnDestroy"), 1);
    EXPECT_EQ(Count("B.OnDestroy"), 1);
}

TEST_F(TreeFixture, FindObjectsOfTypeSkipsRemovedComponents) {
    Build(false);
    p->RemoveComponent(At("P"));
    // No frame has run since the removal, so the search itself must leave out P's probe; those of
    // A, B and C remain.
    const auto found = scene.FindObjectsOfType<Probe>();
    EXPECT_EQ(found.size(), 3u);
    for (Probe* probe : found) EXPECT_NE(&probe->node(), p);
}

// Draws nothing; runs `onDraw` once, from inside the scene's drawing walk.
struct Rebuilder : engine::Behaviour<Rebuilder> {
    static constexpr const char* kTypeName = "Rebuilder";
    std::function<void()> onDraw;
    int draws = 0;
    void Draw(engine::Renderer&) override {
        ++draws;
        // Empties the hook before calling it, so a later Draw does not run it again, and the
        // function being run stays alive in a temporary.
        if (onDraw) std::exchange(onDraw, nullptr)();
    }
};

TEST_F(TreeFixture, DrawingSurvivesADrawThatChangesTheTree) {
    Build(false);
    Node& a = p->Find("A");
    auto& first = a.AddComponent<Rebuilder>();
    // Runs while the scene is drawing A, so the lists of P's children and A's components both
    // change during the walk. Eight additions to each make it likely that their storage moves.
    first.onDraw = [&] {
        scene.DestroyImmediate(p->Find("B"));
        scene.DestroyImmediate(p->Find("C"));
        for (int i = 0; i < 8; ++i) p->CreateChild("Row");
        for (int i = 0; i < 8; ++i) a.AddComponent<Probe>();
    };
    engine::RecordingRenderer renderer;
    scene.Draw(renderer);
    scene.Draw(renderer);
    EXPECT_EQ(first.draws, 2);
    // Three children less B and C, plus eight rows, makes nine.
    EXPECT_EQ(p->ChildCount(), 9u);
}

// A scene system that counts its steps and can make another system while stepping.
struct CountingSystem : engine::SceneSystem {
    explicit CountingSystem(Scene& scene) : scene(scene) {}
    int Phase() const override { return 300; }
    void Step(float) override {
        ++steps;
        // Emptied before the call, so the other system is made during one step only.
        if (onStep) std::exchange(onStep, nullptr)();
    }
    Scene& scene;
    int steps = 0;
    std::function<void()> onStep;
};
// Phase 50 against 300 puts it ahead of CountingSystem in the stepping order.
struct EarlySystem : CountingSystem {
    using CountingSystem::CountingSystem;
    int Phase() const override { return 50; }
};

TEST_F(TreeFixture, ASystemMadeWhileSystemsStepDoesNotMakeAnotherStepTwice) {
    auto& late = scene.System<CountingSystem>();
    // The new system goes in before the one now stepping and pushes it one place back. A walk by
    // plain index would then meet `late` a second time in the same step.
    late.onStep = [&] { scene.System<EarlySystem>(); };
    scene.Step(0.025f);
    EXPECT_EQ(late.steps, 1);
    scene.Step(0.025f);
    EXPECT_EQ(late.steps, 2);
    // System returns the one made earlier, and its single step is from the second Step: it did not
    // join the round in which it was made.
    EXPECT_EQ(scene.System<EarlySystem>().steps, 1);
}

TEST(SceneActive, FallsBackPastScenesDestroyedOutOfOrder) {
    engine::Runtime runtime;
    // Whatever is active beforehand serves as the baseline, so the test does not depend on there
    // being no scene.
    Scene* before = Scene::active();
    auto first = std::make_unique<Scene>(runtime);
    auto second = std::make_unique<Scene>(runtime);  // a new screen made before the old one goes
    first.reset();
    EXPECT_EQ(Scene::active(), second.get());
    // `first` was made between `before` and `second` but is already gone, so the fallback has to
    // pass over it.
    second.reset();
    EXPECT_EQ(Scene::active(), before) << "the active scene must never be one that is gone";
}

}  // namespace
