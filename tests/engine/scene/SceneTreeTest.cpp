/*
 * Checks how a scene tree behaves as nodes are added, hidden, moved, cloned, destroyed and
 * pressed. Probe components write each hook call to a shared journal as "<node>.<hook>", and the
 * tests compare that journal with the expected order after running frames. Clearing the journal
 * before a step leaves just that step's calls in it. Pointer tests queue events first and then run
 * a frame or a scene step, which delivers them.
 */
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "support/Probe.h"

using engine::Node;
using engine::Scene;
using enginetest::Journal;
using enginetest::Probe;

namespace {

// Adds nothing to the shared fixture; it gives these tests their suite name.
struct SceneFixture : enginetest::ProbedScene {};

TEST_F(SceneFixture, HooksRunParentFirstOnEnableAndChildrenFirstOnDisable) {
    auto parent = std::make_unique<Node>("P");
    parent->AddComponent<Probe>(journal);
    parent->CreateChild("C").AddComponent<Probe>(journal);
    Node& p = scene.Add(std::move(parent));
    // Awake and OnEnable run as a pair for each node before its child gets either, not all the
    // Awakes first.
    EXPECT_EQ(*journal, (Journal{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));

    journal->clear();
    Frame();
    // Start runs for the whole tree before the first Update, so an Update can count on its
    // children having started.
    EXPECT_EQ(*journal, (Journal{"P.Start", "C.Start", "P.Update", "C.Update"}));

    journal->clear();
    p.SetActive(false);
    Frame();
    // The frame after the switch adds no Update: a hidden tree is left out of it.
    EXPECT_EQ(*journal, (Journal{"C.OnDisable", "P.OnDisable"}));

    journal->clear();
    p.SetActive(true);
    scene.DestroyImmediate(p);
    // Showing the tree again brings OnEnable but no second Awake. Destruction first disables the
    // whole tree, children first, and only then runs the OnDestroy calls in the same order.
    EXPECT_EQ(*journal, (Journal{"P.OnEnable", "C.OnEnable", "C.OnDisable", "P.OnDisable",
                                 "C.OnDestroy", "P.OnDestroy"}));
}

TEST_F(SceneFixture, AnInactiveNodeWakesOnlyWhenFirstShown) {
    auto node = std::make_unique<Node>("N");
    node->AddComponent<Probe>(journal);
    node->SetActive(false);
    Node& n = scene.Add(std::move(node));
    // A whole frame passes while the node is hidden, and even Awake stays out of the journal.
    Frame();
    EXPECT_TRUE(journal->empty());
    n.SetActive(true);
    Frame();
    EXPECT_EQ(*journal, (Journal{"N.Awake", "N.OnEnable", "N.Start", "N.Update"}));
}

// The update list is kept between frames; every change to the tree between two frames must reach
// it: a part switched off or on, a node moved elsewhere (its new place sets its turn), a node
// added, and one destroyed.
TEST_F(SceneFixture, TheKeptUpdateListFollowsEveryChangeBetweenFrames) {
    Node& a = AddProbed(nullptr, "A");
    Node& b = AddProbed(nullptr, "B");
    Node& c = AddProbed(&a, "C");
    Frame();
    // Runs one frame and keeps just its Update lines. Each call moves the scene on by a frame, so
    // two calls in a row see two different frames.
    auto updates = [&] {
        journal->clear();
        Frame();
        Journal only;
        for (const auto& line : *journal)
            if (line.ends_with(".Update")) only.push_back(line);
        return only;
    };
    // C was added last but is a child of A, so it runs before B: the order is that of the tree,
    // not of creation.
    EXPECT_EQ(updates(), (Journal{"A.Update", "C.Update", "B.Update"}));
    EXPECT_EQ(updates(), (Journal{"A.Update", "C.Update", "B.Update"})) << "the same list again";
    c.GetComponent<Probe>()->SetEnabled(false);
    EXPECT_EQ(updates(), (Journal{"A.Update", "B.Update"}));
    c.GetComponent<Probe>()->SetEnabled(true);
    EXPECT_EQ(updates(), (Journal{"A.Update", "C.Update", "B.Update"}));
    c.SetParent(&b);
    // C now hangs below B and takes its turn after it.
    EXPECT_EQ(updates(), (Journal{"A.Update", "B.Update", "C.Update"}));
    AddProbed(&a, "D");
    EXPECT_EQ(updates(), (Journal{"A.Update", "D.Update", "B.Update", "C.Update"}));
    scene.Destroy(b);
    EXPECT_EQ(updates(), (Journal{"A.Update", "D.Update", "B.Update", "C.Update"}))
        << "destroyed at the end of the frame";
    // C went with its parent B, so two updates are left.
    EXPECT_EQ(updates(), (Journal{"A.Update", "D.Update"}));
}

TEST_F(SceneFixture, FindReportsTheWholeMissingPath) {
    Node& canvas = scene.Add(std::make_unique<Node>("MainCanvas"));
    canvas.CreateChild("GameView");
    // Find returns a reference where TryFind returns a pointer; both must lead to the same node.
    EXPECT_EQ(&canvas.Find({"GameView"}), canvas.TryFind("GameView"));
    try {
        canvas.Find({"GameView", "ButtonItem0"});
        FAIL() << "expected a SceneError";
    } catch (const engine::SceneError& e) {
        // GameView exists and only the last name is missing, yet the message gives the path from
        // the node searched down to that name.
        EXPECT_NE(std::string(e.what()).find("MainCanvas/GameView/ButtonItem0"), std::string::npos)
            << e.what();
    }
}

TEST_F(SceneFixture, APathOfNamesFindsItsNodeAndAnEmptyNameFindsNothing) {
    Node& canvas = scene.Add(std::make_unique<Node>("MainCanvas"));
    Node& button = canvas.CreateChild("GameView").CreateChild("ButtonUpgrade");
    // An empty path is the node itself, while an empty name at the start, middle or end of a path
    // matches nothing.
    struct Case {
        const char* path;
        const Node* found;
    } cases[] = {{"", &canvas},
                 {"GameView/ButtonUpgrade", &button},
                 {"GameView", canvas.TryFind("GameView")},
                 {"GameView/", nullptr},
                 {"GameView//ButtonUpgrade", nullptr},
                 {"/GameView", nullptr},
                 {"GameView/Missing", nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.TryFindPath(c.path), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(&canvas.FindPath(c.path), c.found) << c.path;
        } else {
            // The two lookups must agree: wherever TryFindPath gives null, FindPath throws.
            EXPECT_THROW(canvas.FindPath(c.path), engine::SceneError) << c.path;
        }
    }
    // The loop has already required this path to throw, so only the message is examined here.
    try {
        canvas.FindPath("GameView/Missing");
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("MainCanvas/GameView/Missing"), std::string::npos)
            << e.what();
    }
}

TEST_F(SceneFixture, DestroyWaitsForTheEndOfTheFrame) {
    Node& a = AddProbed(nullptr, "A");
    // Gets Awake, Start and the first Update out of the way, so the journal cleared below records
    // the destruction alone.
    Frame();
    journal->clear();
    engine::Handle<Node> handle(&a);
    scene.Destroy(a);
    EXPECT_TRUE(handle);
    EXPECT_EQ(scene.TryFind("A"), &a);
    // Called directly, without a frame around it, so no Update joins the two hooks expected below.
    scene.EndFrame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(scene.TryFind("A"), nullptr);
    EXPECT_EQ(*journal, (Journal{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(SceneFixture, DestroyingTheTreeFromInsideADescendantsUpdateIsSafe) {
    Node& screen = AddProbed(nullptr, "Screen");
    Node& button = AddProbed(&screen, "Button");
    Node& later = AddProbed(&screen, "Later");
    (void)later;
    // The tree is destroyed while the Update of one of its own parts is still on the call stack,
    // with Later yet to have its turn.
    button.GetComponent<Probe>()->onUpdate = [&] { scene.DestroyImmediate(screen); };
    Frame();
    // A second frame checks that the update list kept from the first holds nothing of the
    // destroyed tree.
    Frame();
    EXPECT_EQ(scene.TryFind("Screen"), nullptr);
    // The sibling updated after the button never ran once its tree was gone.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Later.Update"), 0);
}

TEST_F(SceneFixture, ACloneCopiesAuthoredFieldsAndChildrenButNotTheOwner) {
    Node& original = AddProbed(nullptr, "Bullet");
    original.GetComponent<Probe>()->speed = 3;
    original.CreateChild("ImageBullet").SetLocalPosition({1, 2, 0});
    Node& copy = scene.Instantiate(original, nullptr);
    ASSERT_NE(&copy, &original);
    EXPECT_EQ(copy.GetComponent<Probe>()->speed, 3);
    // The copied component must point at its new node; a plain copy of that link would still lead
    // to the original.
    EXPECT_EQ(&copy.GetComponent<Probe>()->node(), &copy);
    EXPECT_EQ(copy.Find("ImageBullet").localPosition(), (engine::Vec3{1, 2, 0}));
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST_F(SceneFixture, WorldPositionFollowsParentsAndCanBeSetBack) {
    Node& parent = scene.Add(std::make_unique<Node>("P"));
    parent.SetLocalPosition({100, 50, 0});
    parent.SetLocalScale({2, 2, 1});
    Node& child = parent.CreateChild("C");
    child.SetLocalPosition({10, 5, 0});
    // The parent's scale applies to the child's position before the parent's own is added: 100 + 2
    // * 10 = 120 and 50 + 2 * 5 = 60.
    EXPECT_EQ(child.WorldPosition(), (engine::Vec3{120, 60, 0}));
    child.SetWorldPosition({0, 0, 0});
    // Setting a world position runs the same sum backwards: (0 - 100) / 2 = -50 and (0 - 50) / 2 =
    // -25.
    EXPECT_EQ(child.localPosition(), (engine::Vec3{-50, -25, 0}));
}

TEST_F(SceneFixture, PressReleaseAndClickGoToTheTopMostTarget) {
    Node& below = AddProbed(nullptr, "Below");
    below.rect().size = {100, 100};
    // Both controls cover the same spot; the one added later lies on top.
    Node& above = AddProbed(nullptr, "Above");
    above.rect().size = {100, 100};
    Frame();
    journal->clear();
    const engine::Vec2 centre = scene.WorldToScreen({0, 0});
    runtime.input.PushPointer({engine::PointerEvent::Type::Down, 0, centre});
    runtime.input.PushPointer({engine::PointerEvent::Type::Up, 0, centre});
    scene.Step(0.025f);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Above.Click"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Below.Down"), 0);

    // A release away from the pressed control is no click.
    journal->clear();
    runtime.input.PushPointer({engine::PointerEvent::Type::Down, 0, centre});
    runtime.input.PushPointer({engine::PointerEvent::Type::Up, 0, centre + engine::Vec2{300, 0}});
    scene.Step(0.025f);
    // The release goes to the control that took the press, even though the pointer has left it by
    // then.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Above.Up"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "Above.Click"), 0);
    EXPECT_EQ(scene.pressesTaken(), 2);

    // A press on nothing is not taken.
    runtime.input.PushPointer({engine::PointerEvent::Type::Down, 0, centre + engine::Vec2{300, 0}});
    runtime.input.PushPointer({engine::PointerEvent::Type::Up, 0, centre + engine::Vec2{300, 0}});
    scene.Step(0.025f);
    EXPECT_EQ(scene.pressesTaken(), 2);
}

TEST_F(SceneFixture, AClickThatDestroysItsOwnScreenIsSafe) {
    Node& screen = scene.Add(std::make_unique<Node>("Screen"));
    Node& button = AddProbed(&screen, "Button");
    button.rect().size = {50, 50};
    // The handler destroys the parent of the button whose click is being delivered.
    button.GetComponent<Probe>()->onClick = [&] { scene.DestroyImmediate(screen); };
    Frame();
    const engine::Vec2 centre = scene.WorldToScreen({0, 0});
    runtime.input.PushPointer({engine::PointerEvent::Type::Down, 0, centre});
    // Press and release are queued together, so the click and the destruction it causes fall in
    // one frame.
    runtime.input.PushPointer({engine::PointerEvent::Type::Up, 0, centre});
    Frame();
    EXPECT_EQ(scene.TryFind("Screen"), nullptr);
}

}  // namespace
