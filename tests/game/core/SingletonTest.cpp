/*
 * Checks which object Service::instance() hands back when the scene holds no copy, one copy or
 * several, and after the held copy is destroyed. Awake counts its calls in a file-level counter,
 * so a test can tell a newly made copy from a reused one. SetUp resets that counter and the probe
 * flag before each test, which keeps the tests independent of their order.
 */
#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/core/Singleton.h"

namespace {

int wakes = 0;
bool probeSelfOnWake = false;

class Service : public tarvolin::Singleton<Service> {
public:
    static constexpr const char* kTypeName = "Service";
    void Awake() override {
        ++wakes;
        // A service that reaches itself while waking finds this very copy.
        if (probeSelfOnWake) sawItself = &Service::instance() == this;
    }
    bool sawItself = false;
};

struct SingletonFixture : ::testing::Test {
    // The scene is built with a reference to the runtime, so the runtime must be declared first:
    // members are built in order and destroyed in reverse.
    engine::Runtime runtime;
    engine::Scene scene{runtime};
    void SetUp() override {
        wakes = 0;
        probeSelfOnWake = false;
    }
    // The component is attached before the node joins the scene, and the scene then owns the node.
    engine::Node& Placed(const char* name) {
        auto node = std::make_unique<engine::Node>(name);
        node->AddComponent<Service>();
        return scene.Add(std::move(node));
    }
};

TEST_F(SingletonFixture, NoneInTheSceneCreatesOneNamedAfterTheTypeAndWakesItFirst) {
    probeSelfOnWake = true;
    Service& made = Service::instance();
    EXPECT_EQ(made.node().name(), "Service");
    EXPECT_EQ(made.node().parent(), &scene.root());
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(made.sawItself);
    EXPECT_EQ(&Service::instance(), &made) << "a second call returns the same object";
    EXPECT_EQ(wakes, 1);
}

TEST_F(SingletonFixture, ExactlyOneInTheSceneIsKept) {
    engine::Node& placed = Placed("Placed");
    EXPECT_EQ(&Service::instance().node(), &placed);
}

TEST_F(SingletonFixture, SeveralInTheSceneAreAllReplacedByAFreshOne) {
    engine::Node& a = Placed("A");
    engine::Node& b = Placed("B");
    Service& kept = Service::instance();
    EXPECT_NE(&kept.node(), &a);
    EXPECT_NE(&kept.node(), &b);
    EXPECT_EQ(kept.node().name(), "Service");
    EXPECT_EQ(a.GetComponent<Service>(), nullptr);
    EXPECT_EQ(b.GetComponent<Service>(), nullptr);
    EXPECT_EQ(&Service::instance(), &kept);
}

TEST_F(SingletonFixture, ADestroyedInstanceIsFoundOrMadeAgain) {
    Service& first = Service::instance();
    scene.DestroyImmediate(first.node());
    Service& second = Service::instance();
    EXPECT_TRUE(second.node().activeInHierarchy());
    // A new object may land on the freed address, so the wake count, not the pointer, shows that a
    // second copy was made.
    EXPECT_EQ(wakes, 2);
}

}  // namespace
