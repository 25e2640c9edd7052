#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/scene/Runtime.h"
#include "support/Probe.h"

using engine::Node;
using engine::Scene;
using enginetest::Journal;
using enginetest::Probe;

namespace {

// The update list is mended in place as parts come and go; these cases change the tree in the
// ways a busy screen does and check that the updates still run in tree order, each part once.
struct UpdateOrder : enginetest::ProbedScene {
    Probe& ProbeOf(Node& node) { return *node.GetComponent<Probe>(); }
    // One frame; the parts updated in it, in the order they ran.
    Journal Updates() {
        journal->clear();
        Frame();
        Journal only;
        for (const auto& line : *journal)
            if (line.ends_with(".Update")) only.push_back(line.substr(0, line.size() - 7));
        return only;
    }
};

TEST_F(UpdateOrder, NodesMadeAndDestroyedInOneFrameTakeTheirTreePlace) {
    Node& a = AddProbed(nullptr, "A");
    Node& a1 = AddProbed(&a, "A1");
    Node& a2 = AddProbed(&a, "A2");
    AddProbed(&a, "A3");
    Node& b = AddProbed(nullptr, "B");
    AddProbed(&b, "B1");
    ASSERT_EQ(Updates(), (Journal{"A", "A1", "A2", "A3", "B", "B1"}));

    // Between frames: one made deep in the middle, one destroyed beside it, one appended.
    AddProbed(&a1, "A1a");
    scene.DestroyImmediate(a2);
    AddProbed(&a, "A4");
    b.AddComponent<Probe>(journal);  // a second part on one node runs after the first
    EXPECT_EQ(Updates(), (Journal{"A", "A1", "A1a", "A3", "A4", "B", "B", "B1"}));

    // From inside an update: what is made waits for its start, what is destroyed stops at once.
    ProbeOf(a1).onUpdate = [&, once = true]() mutable {
        if (!std::exchange(once, false)) return;
        AddProbed(&a, "A0").SetParent(&a1);
        scene.DestroyImmediate(*a.TryFind("A3"));
        scene.Destroy(b);
    };
    EXPECT_EQ(Updates(), (Journal{"A", "A1", "A1a", "A4", "B", "B", "B1"}));
    EXPECT_EQ(Updates(), (Journal{"A", "A1", "A1a", "A0", "A4"}));
}

// Siblings keep their order after one before them leaves the tree: a part that rejoins beside a
// sibling added since still runs before it.
TEST_F(UpdateOrder, SiblingsKeepTheirOrderAfterAnEarlierOneIsDestroyed) {
    Node& a = AddProbed(nullptr, "A");
    Node& c1 = AddProbed(&a, "C1");
    AddProbed(&a, "C2");
    Node& c3 = AddProbed(&a, "C3");
    ASSERT_EQ(Updates(), (Journal{"A", "C1", "C2", "C3"}));
    scene.DestroyImmediate(c1);
    AddProbed(&a, "C4");
    EXPECT_EQ(Updates(), (Journal{"A", "C2", "C3", "C4"}));
    ProbeOf(c3).SetEnabled(false);
    EXPECT_EQ(Updates(), (Journal{"A", "C2", "C4"}));
    ProbeOf(c3).SetEnabled(true);
    EXPECT_EQ(Updates(), (Journal{"A", "C2", "C3", "C4"}));
}

TEST_F(UpdateOrder, MovedNodesRunFromTheirNewPlace) {
    Node& a = AddProbed(nullptr, "A");
    Node& b = AddProbed(nullptr, "B");
    Node& c = AddProbed(&a, "C");
    AddProbed(&c, "D");
    Node& hidden = AddProbed(nullptr, "H");
    ASSERT_EQ(Updates(), (Journal{"A", "C", "D", "B", "H"}));

    c.SetParent(&b);
    c.SetParent(&a);  // moved twice before the next frame: it runs once, from the last place
    AddProbed(&a, "E");
    EXPECT_EQ(Updates(), (Journal{"A", "C", "D", "E", "B", "H"}));

    hidden.SetActive(false);
    c.SetParent(&hidden);
    EXPECT_EQ(Updates(), (Journal{"A", "E", "B"}));
    hidden.SetActive(true);
    EXPECT_EQ(Updates(), (Journal{"A", "E", "B", "H", "C", "D"}));

    // Moved during the updates: this frame keeps the order it began with.
    ProbeOf(a).onUpdate = [&, once = true]() mutable {
        if (!std::exchange(once, false)) return;
        c.SetParent(&a);
    };
    EXPECT_EQ(Updates(), (Journal{"A", "E", "B", "H", "C", "D"}));
    EXPECT_EQ(Updates(), (Journal{"A", "E", "C", "D", "B", "H"}));
}

TEST_F(UpdateOrder, PartsSwitchedDuringTheUpdatesKeepTheFrameTheyBeganWith) {
    Node& a = AddProbed(nullptr, "A");
    Node& b = AddProbed(nullptr, "B");
    Node& c = AddProbed(nullptr, "C");
    ASSERT_EQ(Updates(), (Journal{"A", "B", "C"}));
    ProbeOf(c).SetEnabled(false);
    ASSERT_EQ(Updates(), (Journal{"A", "B"}));

    // Off and on again before its turn: it still runs, once; switched on from off: next frame.
    ProbeOf(a).onUpdate = [&, once = true]() mutable {
        if (!std::exchange(once, false)) return;
        b.SetActive(false);
        b.SetActive(true);
        ProbeOf(c).SetEnabled(true);
    };
    EXPECT_EQ(Updates(), (Journal{"A", "B"}));
    EXPECT_EQ(Updates(), (Journal{"A", "B", "C"}));

    // Off, then on, then off again between frames: it is left out, and back once when on.
    ProbeOf(b).SetEnabled(false);
    ProbeOf(b).SetEnabled(true);
    ProbeOf(b).SetEnabled(false);
    EXPECT_EQ(Updates(), (Journal{"A", "C"}));
    ProbeOf(b).SetEnabled(true);
    ProbeOf(b).SetEnabled(false);
    ProbeOf(b).SetEnabled(true);
    EXPECT_EQ(Updates(), (Journal{"A", "B", "C"}));
}

// A whole screen of parts arrives at once, then single parts join it: both ways of mending the
// list give the same order.
TEST_F(UpdateOrder, AScreenLoadedAtOnceAndPartsAddedOneByOneAgree) {
    Node& screen = scene.Add(std::make_unique<Node>("Screen"));
    Journal expected;
    for (int i = 0; i < 60; ++i) {
        Node& row = AddProbed(&screen, "R" + std::to_string(i));
        expected.push_back(row.name());
        if (i % 10 == 0) {
            AddProbed(&row, row.name() + "x");
            expected.push_back(row.name() + "x");
        }
    }
    EXPECT_EQ(Updates(), expected);

    Node& row = *screen.TryFind("R25");
    AddProbed(&row, "R25x");
    expected.insert(std::find(expected.begin(), expected.end(), "R26"), "R25x");
    scene.DestroyImmediate(*screen.TryFind("R40"));
    std::erase_if(expected, [](const std::string& n) { return n.starts_with("R40"); });
    EXPECT_EQ(Updates(), expected);
    EXPECT_EQ(Updates(), expected) << "the same list again";
}

struct Still : engine::Behaviour<Still> {
    static constexpr const char* kTypeName = "Still";
};
struct Heir : engine::Behaviour<Heir, Probe> {
    static constexpr const char* kTypeName = "Heir";
    using Behaviour::Behaviour;
};

// Parts whose type has no Update are left off the list; one whose Update comes from the class
// it derives from is still updated in its tree place, whether it joins with a screen or alone.
TEST_F(UpdateOrder, APartWithAnInheritedUpdateIsUpdatedAndOneWithoutIsLeftOut) {
    EXPECT_FALSE(Still{}.HasUpdate());
    EXPECT_TRUE(Heir{}.HasUpdate());
    Node& a = AddProbed(nullptr, "A");
    auto made = std::make_unique<Node>("B");
    made->AddComponent<Still>();
    made->AddComponent<Heir>(journal);
    Node& b = scene.Add(std::move(made));
    AddProbed(nullptr, "C");
    EXPECT_EQ(Updates(), (Journal{"A", "B", "C"}));
    b.SetParent(&a);
    EXPECT_EQ(Updates(), (Journal{"A", "B", "C"}));
    b.GetComponent<Heir>()->SetEnabled(false);
    EXPECT_EQ(Updates(), (Journal{"A", "C"}));
    b.GetComponent<Heir>()->SetEnabled(true);
    AddProbed(&b, "B1");
    EXPECT_EQ(Updates(), (Journal{"A", "B", "B1", "C"}));
}

}  // namespace
