#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

using engine::Affine2;
using engine::Node;
using engine::Vec3;

namespace {

// A float's bits, so that +0 and -0 differ (the web's standard library has no std::bit_cast).
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Grand (100, 0) > Parent (0, 0) > Child (10, 0) > Leaf (1, 0), and Other (0, 300) beside them.
struct Tree {
    engine::Runtime runtime;
    engine::Scene scene{runtime};
    Node& grand = scene.Add(std::make_unique<Node>("Grand"));
    Node& parent = grand.CreateChild("Parent");
    Node& child = parent.CreateChild("Child");
    Node& leaf = child.CreateChild("Leaf");
    Node& other = scene.Add(std::make_unique<Node>("Other"));

    Tree() {
        grand.SetLocalPosition({100, 0, 0});
        child.SetLocalPosition({10, 0, 0});
        leaf.SetLocalPosition({1, 0, 0});
        other.SetLocalPosition({0, 300, 0});
    }
};

void ExpectAt(const Node& node, Vec3 expected) {
    const Vec3 at = node.WorldPosition();
    EXPECT_NEAR(at.x, expected.x, 1e-3f) << node.Path();
    EXPECT_NEAR(at.y, expected.y, 1e-3f) << node.Path();
    EXPECT_NEAR(at.z, expected.z, 1e-3f) << node.Path();
}

// The world matrix made afresh from every local matrix, root first, as the tree multiplies them.
Affine2 Uncached(const Node& node) {
    std::vector<const Node*> chain;
    for (const Node* n = &node; n; n = n->parent()) chain.push_back(n);
    Affine2 m = chain.back()->LocalMatrix();
    for (size_t i = chain.size() - 1; i-- > 0;) m = m * chain[i]->LocalMatrix();
    return m;
}

// The world depth summed from the node upwards, bit for bit as the tree sums it.
float UncachedDepth(const Node& node) {
    float z = node.localPosition().z;
    for (const Node* n = node.parent(); n; n = n->parent()) z += n->localPosition().z;
    return z;
}

void ExpectSame(const Affine2& a, const Affine2& b, const Node& node) {
    EXPECT_EQ(a.a, b.a) << node.Path();
    EXPECT_EQ(a.b, b.b) << node.Path();
    EXPECT_EQ(a.c, b.c) << node.Path();
    EXPECT_EQ(a.d, b.d) << node.Path();
    EXPECT_EQ(a.tx, b.tx) << node.Path();
    EXPECT_EQ(a.ty, b.ty) << node.Path();
}

// Each change to a node above, after the child's and the leaf's places were read once.
TEST(WorldTransform, AChangeAboveMovesWhatWasReadBefore) {
    struct Case {
        const char* change;
        std::function<void(Tree&)> apply;
        Vec3 child;
    };
    const Case cases[] = {
        {"parent moved",
         [](Tree& t) {
             t.parent.SetLocalPosition({0, 20, 5});
         },
         {110, 20, 5}},
        {"grandparent moved",
         [](Tree& t) {
             t.grand.SetLocalPosition({-50, 0, 0});
         },
         {-40, 0, 0}},
        {"parent rotated", [](Tree& t) { t.parent.SetLocalRotation(90); }, {100, 10, 0}},
        {"parent scaled",
         [](Tree& t) {
             t.parent.SetLocalScale({3, 2, 1});
         },
         {130, 0, 0}},
        {"parent placed in the world",
         [](Tree& t) {
             t.parent.SetWorldPosition({0, -40, 0});
         },
         {10, -40, 0}},
        // The child measures its place from the parent's right edge: 40 wide, pivot in the middle.
        {"parent's rectangle widened",
         [](Tree& t) {
             t.child.rect().anchor = {1, 0.5f};
             t.child.WorldPosition();
             t.parent.rect().size = {40, 0};
         },
         {130, 0, 0}},
        {"parent's pivot moved",
         [](Tree& t) {
             t.parent.rect() = {{40, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}};
             t.child.rect().anchor = {1, 0.5f};
             t.child.WorldPosition();
             t.parent.rect().pivot = {0, 0.5f};
         },
         {150, 0, 0}},
        {"child moved under another node",
         [](Tree& t) { t.child.SetParent(&t.other); },
         {10, 300, 0}},
        {"parent moved under another node",
         [](Tree& t) { t.parent.SetParent(&t.other); },
         {10, 300, 0}},
        {"grandparent moved under another node",
         [](Tree& t) { t.grand.SetParent(&t.other); },
         {110, 300, 0}},
        {"the other node moved after the child went under it",
         [](Tree& t) {
             t.child.SetParent(&t.other);
             t.child.WorldPosition();
             t.other.SetLocalPosition({0, -300, 0});
         },
         {10, -300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Tree t;
        ExpectAt(t.child, {110, 0, 0});
        ExpectAt(t.leaf, {111, 0, 0});
        c.apply(t);
        ExpectAt(t.child, c.child);
        // The leaf follows its parent: one step along the child's own x axis.
        const Affine2 childWorld = t.child.WorldMatrix();
        const engine::Vec2 leafAt = childWorld.Apply({1, 0});
        ExpectAt(t.leaf, {leafAt.x, leafAt.y, c.child.z});
        ExpectSame(t.leaf.WorldMatrix(), Uncached(t.leaf), t.leaf);
    }
}

// Changes and reads at every depth in turn, some parts read and others not between changes: the
// kept matrices always equal the ones made afresh.
TEST(WorldTransform, InterleavedChangesAndReadsAgreeWithAFreshMatrix) {
    Tree t;
    Node* nodes[] = {&t.grand, &t.parent, &t.child, &t.leaf};
    for (int step = 0; step < 40; ++step) {
        Node& changed = *nodes[step % 4];
        const float f = static_cast<float>(step);
        switch (step % 6) {
            case 0: {  // in front, behind, or at either zero depth
                const float depths[] = {f / 4 - 5, -0.f, 0.f, 2.f};
                changed.SetLocalPosition({f, -f, depths[step / 6 % 4]});
                break;
            }
            case 1:
                changed.SetLocalRotation(f * 7);
                break;
            case 2:
                changed.SetLocalScale({1 + f / 10, 1, 1});
                break;
            case 3:
                changed.rect().size = {f, f * 2};
                break;
            case 4:
                changed.rect().pivot = {f / 40, 1 - f / 40};
                break;
            case 5: {
                float above = 0;
                for (const Node* n = changed.parent(); n; n = n->parent())
                    above += n->localPosition().z;
                changed.SetWorldPosition({f, f, f / 8 - 1});
                EXPECT_EQ(Bits(changed.localPosition().z),
                          Bits(f / 8 - 1 - above))
                    << changed.Path() << " at step " << step;
                break;
            }
        }
        // Only some of the nodes are read after each change.
        for (int i = 0; i < 4; ++i) {
            if ((step + i) % 3 == 0) continue;
            ExpectSame(nodes[i]->WorldMatrix(), Uncached(*nodes[i]), *nodes[i]);
            EXPECT_EQ(Bits(nodes[i]->WorldPosition().z),
                      Bits(UncachedDepth(*nodes[i])))
                << nodes[i]->Path() << " at step " << step;
        }
        if (step == 20) t.leaf.SetParent(&t.grand);
        if (step == 30) t.leaf.SetParent(&t.other);
    }
    for (Node* n : nodes) ExpectSame(n->WorldMatrix(), Uncached(*n), *n);
}

}  // namespace
