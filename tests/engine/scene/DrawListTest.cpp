// The scene draws from a list kept between frames. Every change to the tree must reach it, so
// each change below is made to two copies of one scene: one drawn by the scene, the other by a
// plain walk of its tree (the way drawing worked before the list). They must draw the same
// things in the same order with the same clips, in the frame of the change and after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/components/Image.h"
#include "engine/components/RectMask.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Node;
using engine::RecordingRenderer;

// Draws its node's name as a label; `onDraw` runs once, right after, to change the tree mid-draw.
class Mark : public engine::Behaviour<Mark> {
public:
    static constexpr const char* kTypeName = "Mark";
    void Draw(engine::Renderer& renderer) override {
        engine::TextDraw label;
        label.text = node().name();
        renderer.DrawText(slot_, life(), label, node().WorldMatrix());
        if (auto change = std::exchange(onDraw, nullptr)) change();
    }
    std::function<void()> onDraw;

private:
    int slot_ = -1;
};

// A part without a Draw of its own.
class Quiet : public engine::Behaviour<Quiet> {
public:
    static constexpr const char* kTypeName = "Quiet";
};

// A part that draws without the usual base, so the scene cannot tell what its type does.
class Direct final : public engine::Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Direct>(); }
    const char* TypeName() const override { return "Direct"; }
    void Draw(engine::Renderer& renderer) override { renderer.DrawBackground({0, 0, 1, 1}); }
};

// How drawing worked before the list: the shown tree, depth first, every switched-on part,
// masked subtrees inside their clip and skipped when the clip leaves nothing.
bool HasActiveMask(const Node& node) {
    for (const auto& c : node.components()) {
        const engine::Component& part = *c;
        if (typeid(part) == typeid(engine::RectMask) && part.isActiveAndEnabled()) return true;
    }
    return false;
}

void WalkDraw(Node& node, engine::Renderer& renderer) {
    if (!node.activeInHierarchy()) return;
    const bool masked = HasActiveMask(node);
    if (masked && !renderer.PushClip(node.WorldRect())) {
        renderer.PopClip();
        return;
    }
    for (size_t i = 0; i < node.components().size(); ++i) {
        engine::Component& c = *node.components()[i];
        const bool removed = c.life().Token().expired();
        if (c.enabled() && !removed) c.Draw(renderer);
    }
    for (size_t i = 0; i < node.children().size(); ++i) WalkDraw(*node.children()[i], renderer);
    if (masked) renderer.PopClip();
}

std::string Describe(const RecordingRenderer::Draw& d) {
    char line[160];
    const char* kind = d.kind == RecordingRenderer::Kind::Sprite ? "sprite"
                       : d.kind == RecordingRenderer::Kind::Text ? "text"
                                                                 : "background";
    std::snprintf(line, sizeof line, "%s %s at %g,%g", kind,
                  (d.kind == RecordingRenderer::Kind::Text ? d.text : d.sprite).c_str(), d.world.tx,
                  d.world.ty);
    std::string out = line;
    if (d.clip) {
        std::snprintf(line, sizeof line, " clip %g,%g %gx%g", d.clip->x, d.clip->y, d.clip->w,
                      d.clip->h);
        out += line;
    }
    return out;
}

std::unique_ptr<Node> Marked(const std::string& name) {
    auto node = std::make_unique<Node>(name);
    node->rect().size = {40, 40};
    node->AddComponent<Mark>();
    return node;
}

// A scene of a few levels: sprites, labels, parts that draw nothing, a mask around part of the
// tree, a mask that shuts its subtree out, a hidden subtree; and a second scene to move into.
//   A (Mark)  A1 (Image, Mark)  A2 (RectMask, Quiet) [A2a (Text), A2b (Mark)]
//             A3 (Quiet) [A3a (Direct)]  A4 (Mark)
//   B (RectMask, 0x0) [B1 (Mark)]     C hidden [C1 (Image switched off, Mark)]
struct Copy {
    explicit Copy(bool walked) : walked(walked) {
        Node& a = scene.Add(Marked("A"));
        a.rect().size = {200, 200};
        Node& a1 = a.CreateChild("A1");
        a1.rect().size = {40, 40};
        a1.SetLocalPosition({-50, 50, 0});
        a1.AddComponent<engine::Image>().SetSprite("Art/A1");
        a1.AddComponent<Mark>();
        Node& a2 = a.CreateChild("A2");
        a2.rect().size = {100, 100};
        a2.SetLocalPosition({50, -50, 0});
        a2.AddComponent<engine::RectMask>();
        a2.AddComponent<Quiet>();
        Node& a2a = a2.CreateChild("A2a");
        a2a.rect().size = {40, 40};
        a2a.SetLocalPosition({40, 40, 0});
        a2a.AddComponent<engine::Text>().SetText("A2a");
        scene.Add(Marked("A2b"), &a2);
        Node& a3 = a.CreateChild("A3");
        a3.rect().size = {40, 40};
        a3.AddComponent<Quiet>();
        a3.CreateChild("A3a").AddComponent<Direct>();
        scene.Add(Marked("A4"), &a);
        Node& b = scene.root().CreateChild("B");
        b.AddComponent<engine::RectMask>();
        scene.Add(Marked("B1"), &b);
        auto c = std::make_unique<Node>("C");
        c->SetActive(false);
        auto c1 = Marked("C1");
        c1->AddComponent<engine::Image>().SetEnabled(false);
        c->AddChild(std::move(c1));
        scene.Add(std::move(c));
    }

    Node& at(std::string_view path) { return scene.root().FindPath(path); }
    Mark& mark(std::string_view path) { return at(path).RequireComponent<Mark>(); }

    std::vector<std::string> Frame() {
        scene.Step(1.0f / 40);
        renderer.ClearDraws();
        if (walked)
            WalkDraw(scene.root(), renderer);
        else
            scene.Draw(renderer);
        scene.EndFrame();
        std::vector<std::string> drawn;
        for (const auto& d : renderer.draws()) drawn.push_back(Describe(d));
        return drawn;
    }

    const bool walked;
    engine::Runtime runtime;
    engine::Scene elsewhere{runtime};
    engine::Scene scene{runtime};
    RecordingRenderer renderer;
};

struct Change {
    const char* what;
    std::function<void(Copy&)> make;
};

const Change kChanges[] = {
    {"a node hidden", [](Copy& s) { s.at("A/A2").SetActive(false); }},
    {"a hidden node shown", [](Copy& s) { s.at("C").SetActive(true); }},
    {"a node moved under a mask", [](Copy& s) { s.at("A/A3/A3a").SetParent(&s.at("A/A2")); }},
    {"a node moved to the end of its siblings",
     [](Copy& s) {
         Node& a1 = s.at("A/A1");
         a1.SetParent(&s.scene.root());
         a1.SetParent(&s.at("A"));
     }},
    {"a node moved to another scene", [](Copy& s) { s.at("A/A2").SetParent(&s.elsewhere.root()); }},
    {"a node added", [](Copy& s) { s.scene.Add(Marked("New"), &s.at("A/A2")); }},
    {"a node destroyed at once", [](Copy& s) { s.scene.DestroyImmediate(s.at("A/A2")); }},
    {"a node destroyed at the end of the frame", [](Copy& s) { s.scene.Destroy(s.at("A/A1")); }},
    {"a part switched off",
     [](Copy& s) { s.at("A/A1").RequireComponent<engine::Image>().SetEnabled(false); }},
    {"a part switched on in a hidden subtree, then shown",
     [](Copy& s) {
         s.at("C/C1").RequireComponent<engine::Image>().SetEnabled(true);
         s.at("C").SetActive(true);
     }},
    {"a part removed", [](Copy& s) { s.at("A").RemoveComponent(s.mark("A")); }},
    {"a part added", [](Copy& s) { s.at("A/A3").AddComponent<Mark>(); }},
    {"a mask switched off",
     [](Copy& s) { s.at("A/A2").RequireComponent<engine::RectMask>().SetEnabled(false); }},
    {"a mask added", [](Copy& s) { s.at("A/A3").AddComponent<engine::RectMask>(); }},
    {"a masked node moved",
     [](Copy& s) {
         s.at("A/A2").SetLocalPosition({60, -20, 0});
     }},
    {"a mask that shuts",
     [](Copy& s) {
         s.at("A/A2").rect().size = {0, 0};
     }},
    {"a mask that opens",
     [](Copy& s) {
         s.at("B").rect().size = {60, 60};
     }},
    {"a Draw that adds a node where the walk is yet to go",
     [](Copy& s) { s.mark("A/A1").onDraw = [&s] { s.scene.Add(Marked("Late"), &s.at("A/A2")); }; }},
    {"a Draw that adds a node where the walk has been",
     [](Copy& s) {
         s.mark("A/A4").onDraw = [&s] { s.scene.Add(Marked("Early"), &s.at("A/A2")); };
     }},
    {"a Draw that destroys its own masked parent",
     [](Copy& s) { s.mark("A/A2/A2b").onDraw = [&s] { s.scene.DestroyImmediate(s.at("A/A2")); }; }},
    // A's children close up under the walk, which then skips A3 for the rest of the frame.
    {"a Draw that destroys a node drawn before it",
     [](Copy& s) { s.mark("A/A2/A2b").onDraw = [&s] { s.scene.DestroyImmediate(s.at("A/A1")); }; }},
    {"a Draw that switches off a later part",
     [](Copy& s) { s.mark("A").onDraw = [&s] { s.mark("A/A4").SetEnabled(false); }; }},
    {"a Draw that hides its own node",
     [](Copy& s) { s.mark("A").onDraw = [&s] { s.at("A").SetActive(false); }; }},
};

// A node added and taken away at once: a change of the tree that changes nothing drawn.
void Blip(Copy& s) { s.scene.DestroyImmediate(s.scene.root().CreateChild("Blip")); }

// How the scene draws the frame after a change depends on the frames before it: from the kept
// list; by walking the tree while making the list again (once the tree has stayed the same for a
// few frames); or by walking it alone. Every change is made in each of these states, and the
// frames after it go through all three again.
enum class Kept { List, Making, Walking };
constexpr int kWalks = engine::DrawList::kWalksBeforeListing;

TEST(DrawListTest, DrawsAsTheWalkDoesThroughEveryChangeToTheTree) {
    for (const Kept state : {Kept::List, Kept::Making, Kept::Walking})
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(change.what) + (state == Kept::List     ? ", from the list"
                                                     : state == Kept::Making ? ", making the list"
                                                                             : ", walking"));
            Copy kept(false), walked(true);
            std::vector<std::string> before;
            for (int frame = 0; frame <= kWalks; ++frame) {
                before = kept.Frame();
                ASSERT_EQ(before, walked.Frame());
            }
            ASSERT_EQ(kept.scene.drawList().builds(), 1);
            for (Copy* s : {&kept, &walked}) {
                if (state != Kept::List) Blip(*s);
                for (int frame = 0; state == Kept::Making && frame < kWalks; ++frame) {
                    ASSERT_EQ(s->Frame(), before);
                }
                change.make(*s);
            }
            bool changed = false;
            for (int frame = 0; frame < kWalks + 3; ++frame) {
                const std::vector<std::string> drawn = kept.Frame();
                EXPECT_EQ(drawn, walked.Frame()) << "frame " << frame << " after the change";
                changed = changed || drawn != before;
            }
            EXPECT_TRUE(changed) << "the change must show in what is drawn";
        }
}

TEST(DrawListTest, TheListIsMadeOnceTheTreeStaysStillAndServesUntilItChanges) {
    Copy kept(false);
    const auto builds = [&] { return kept.scene.drawList().builds(); };
    for (int frame = 0; frame < 20; ++frame) {
        if (frame % kWalks == 0) Blip(kept);
        kept.Frame();
    }
    EXPECT_EQ(builds(), 0) << "a tree that changes every few frames is walked";
    for (int frame = 0; frame <= kWalks; ++frame) kept.Frame();
    EXPECT_EQ(builds(), 1);
    for (int frame = 0; frame < 5; ++frame) {
        kept.at("A/A2").SetLocalPosition({50, static_cast<float>(-frame), 0});
        kept.Frame();
    }
    EXPECT_EQ(builds(), 1) << "moving a node changes no order";
    kept.at("A/A1").SetActive(false);
    kept.at("A/A4").SetActive(false);
    for (int frame = 0; frame < 5; ++frame) kept.Frame();
    EXPECT_EQ(builds(), 2);
}

}  // namespace
