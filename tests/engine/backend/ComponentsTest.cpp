/*
 * Loads nodes from JSON, draws the scene into a recording renderer and checks what the components
 * asked it to draw. The fixture holds the scene and the renderer, and its Frame returns the draws
 * of one pass. The renderer also counts texture look-ups and label renders across frames, which is
 * how the caching of images and texts is observed. Other tests check load errors, the camera's
 * mapping of screen points and a canvas's default size.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/components/Camera.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"

using engine::RecordingRenderer;
using Kind = engine::RecordingRenderer::Kind;

namespace {

struct ComponentsTest : ::testing::Test {
    SceneFixture f;
    RecordingRenderer renderer;

    // Clears the draws first, so the result holds this frame alone, while the counts of loads and
    // label renders go on growing over frames. The list is returned by value, so an earlier result
    // stays valid after the next Frame.
    std::vector<RecordingRenderer::Draw> Frame() {
        renderer.ClearDraws();
        f.scene.Draw(renderer);
        return renderer.draws();
    }
};

TEST_F(ComponentsTest, ImageReadsItsFieldsAndDrawsThroughItsWorldMatrix) {
    engine::Node& node =
        f.Add(R"({"name": "Gauge", "position": [10, 20], "scale": [2, 2], "size": [100, 40],
        "pivot": [0, 0.5], "components": [{"type": "Image", "sprite": "Art/UI/bar", "color": "#FF000080",
        "fillAmount": 0.25, "fillMethod": "vertical", "raycastTarget": false, "preserveAspect": false}]})");
    const auto& image = node.RequireComponent<engine::Image>();
    EXPECT_EQ(image.sprite(), "Art/UI/bar");
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
    EXPECT_EQ(image.fillMethod(), engine::Image::FillMethod::Vertical);
    EXPECT_FALSE(image.raycastTarget());

    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    const auto& d = draws[0];
    EXPECT_EQ(d.sprite, "Art/UI/bar");
    EXPECT_EQ(d.spriteDraw.size, (engine::Vec2{100, 40}));
    EXPECT_EQ(d.spriteDraw.pivot, (engine::Vec2{0, 0.5f}));
    EXPECT_EQ(d.spriteDraw.fill, engine::SpriteFill::Vertical);
    EXPECT_FLOAT_EQ(d.spriteDraw.fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(d.spriteDraw.tint.r, 1.0f);
    // The last byte of #FF000080 is the alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(d.spriteDraw.tint.a, 128 / 255.0f, 1e-6);
    // The node's origin lands on its position, and the scale of 2 turns one unit to the right into
    // two: 10 + 2 * 1 = 12. The pivot travels in spriteDraw and is not part of the matrix.
    EXPECT_EQ(d.world.Apply({0, 0}), (engine::Vec2{10, 20}));
    EXPECT_EQ(d.world.Apply({1, 0}), (engine::Vec2{12, 20}));
}

TEST_F(ComponentsTest, ImageLooksUpItsTextureOnceAndAgainOnlyWhenTheSpriteChanges) {
    engine::Node& node = f.Add(R"({"name": "Icon", "size": [10, 10],
        "components": [{"type": "Image", "sprite": "Art/Item/0"}]})");
    Frame();
    Frame();
    // Loads are never cleared between frames, so one entry after two frames means the second
    // reused the first's texture.
    ASSERT_EQ(renderer.loads().size(), 1u);
    EXPECT_EQ(renderer.loads()[0], "Art/Item/0 <- Icon") << "the look-up names the node that draws";
    auto& image = node.RequireComponent<engine::Image>();
    image.SetSprite("Art/Item/1");
    const auto draws = Frame();
    EXPECT_EQ(renderer.loads().size(), 2u);
    EXPECT_EQ(draws.at(0).sprite, "Art/Item/1");

    // A flip-book going back and forth looks each sprite up once; a fifth sprite pushes out the
    // oldest of the four it keeps.
    for (const char* sprite : {"Art/Item/0", "Art/Item/1", "Art/Item/0", "Art/Item/1"}) {
        image.SetSprite(sprite);
        EXPECT_EQ(Frame().at(0).sprite, sprite);
    }
    EXPECT_EQ(renderer.loads().size(), 2u);
    // The image holds sprites 0 and 1. Sprites 2 and 3 fill it up to four, 4 pushes out 0, and
    // asking for 0 again has to load it once more: 2 + 4 = 6 loads.
    for (const char* sprite : {"Art/Item/2", "Art/Item/3", "Art/Item/4", "Art/Item/0"}) {
        image.SetSprite(sprite);
        Frame();
    }
    EXPECT_EQ(renderer.loads().size(), 6u);
    EXPECT_EQ(renderer.loads().back(), "Art/Item/0 <- Icon");
}

TEST_F(ComponentsTest, ImagesThatCannotBeSeenDrawNothingAndNoSpriteDrawsABox) {
    // The first four nodes each fail for one reason: no size, an alpha of 0, a fill of 0, or being
    // inactive. That leaves Box as the single draw.
    f.Add(R"({"name": "NoSize", "components": [{"type": "Image", "sprite": "Art/A"}]})");
    f.Add(
        R"({"name": "Clear", "size": [5, 5], "components": [{"type": "Image", "color": [1, 1, 1, 0]}]})");
    f.Add(
        R"({"name": "Empty", "size": [5, 5], "components": [{"type": "Image", "fillAmount": 0}]})");
    f.Add(
        R"({"name": "Hidden", "active": false, "size": [5, 5], "components": [{"type": "Image"}]})");
    f.Add(
        R"({"name": "Box", "size": [8, 6], "components": [{"type": "Image", "color": "#00FF00"}]})");
    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].slot, -1) << "an image without a sprite is a plain box";
    EXPECT_EQ(draws[0].spriteDraw.size, (engine::Vec2{8, 6}));
    // NoSize does name a sprite, so an empty list also shows that an image which cannot be seen is
    // skipped before its texture is looked up.
    EXPECT_TRUE(renderer.loads().empty());
}

TEST_F(ComponentsTest, PreserveAspectFitsTheTextureInsideTheRectangle) {
    struct Case {
        engine::Vec2 rect, texture, drawn;
    } cases[] = {
        {{200, 100}, {50, 50}, {100, 100}},  // wide box, square picture
        {{100, 200}, {40, 20}, {100, 50}},   // tall box, wide picture
        {{120, 60}, {0, 0}, {120, 60}},      // unknown size: the rectangle as it is
    };
    // The smaller ratio of rectangle to texture scales both sides. For 200x100 and 50x50 it is
    // min(4, 2) = 2, giving 100x100; for 100x200 and 40x20 it is min(2.5, 10) = 2.5, giving
    // 100x50.
    for (const auto& c : cases) {
        // A scene and renderer of its own for each case, so nodes of earlier cases do not add to
        // the draws.
        SceneFixture scene;
        RecordingRenderer r;
        r.SetTextureSize("Art/P", c.texture);
        engine::Node& node = scene.Add(
            R"({"name": "P", "components": [{"type": "Image", "sprite": "Art/P", "preserveAspect": true}]})");
        node.rect().size = c.rect;
        scene.scene.Draw(r);
        ASSERT_EQ(r.draws().size(), 1u);
        EXPECT_EQ(r.draws()[0].spriteDraw.size, c.drawn) << c.rect.x << "x" << c.rect.y;
    }
}

TEST_F(ComponentsTest, AuthoringMistakesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"components": [{"type": "Image", "colour": "#FFFFFF"}]})",
         "test.json at /components/0/colour: unknown field"},
        {R"({"components": [{"type": "Image", "fillMethod": "diagonal"}]})",
         "/components/0/fillMethod: expected one of \"horizontal\", \"vertical\", \"radial\""},
        {R"({"components": [{"type": "Text", "align": "middle"}]})",
         "/components/0/align: expected one of \"left\", \"center\", \"right\""},
        {R"({"components": [{"type": "Text", "fontSize": 0}]})",
         "/components/0/fontSize: a font size must be above 0"},
        {R"({"components": [{"type": "Text", "size": 3}]})", "/components/0/size: unknown field"},
        {R"({"components": [{"type": "Camera", "background": "blue"}]})",
         "/components/0/background: expected a colour"},
        {R"({"components": [{"type": "Canvas", "referenceSize": [0, 100]}]})",
         "/components/0/referenceSize: a reference size must be above 0"},
    };
    // Only a part of the message is matched. The path counts components from 0 and ends in the
    // field at fault, so an author can find the spot in the file.
    for (const auto& c : cases) {
        const std::string error = f.LoadError(c.json);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

TEST_F(ComponentsTest, TextPassesItsStyleAndIsRenderedAgainOnlyWhenItChanges) {
    engine::Node& node =
        f.Add(R"({"name": "Steel", "size": [300, 50], "components": [{"type": "Text",
        "text": "강철 1,234", "color": "#112233", "fontSize": 40, "bold": true, "align": "right",
        "outline": "#FFFFFF", "outlineWidth": 3, "wrap": false}]})");
    auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].text, "강철 1,234");
    EXPECT_EQ(draws[0].style.fontSize, 40);
    EXPECT_TRUE(draws[0].style.bold);
    EXPECT_EQ(draws[0].style.align, engine::TextAlign::Right);
    EXPECT_EQ(draws[0].style.outline, engine::Color::White());
    EXPECT_FLOAT_EQ(draws[0].style.outlineWidth, 3);
    EXPECT_FALSE(draws[0].style.wrap);
    EXPECT_EQ(draws[0].style.size, (engine::Vec2{300, 50}));

    auto& text = node.RequireComponent<engine::Text>();
    Frame();
    Frame();
    EXPECT_EQ(renderer.labelRenders(), 1) << "a still label is rendered once";
    // The same values are set again on purpose: a setter that marked the label as changed without
    // comparing would cause a second render here.
    text.SetText("강철 1,234");
    text.SetColor(text.color());
    Frame();
    EXPECT_EQ(renderer.labelRenders(), 1) << "setting the same text or colour changes nothing";
    text.SetText("강철 5,678");
    Frame();
    text.SetColor(engine::Color::White());
    Frame();
    // One render for the first frame, one for the new text and one for the new colour.
    EXPECT_EQ(renderer.labelRenders(), 3);
}

TEST_F(ComponentsTest, ACopiedLabelGetsItsOwnCacheSlot) {
    engine::Node& original =
        f.Add(R"({"name": "Number", "components": [{"type": "Text", "text": "+10"}]})");
    // Copied before anything was drawn. Both labels have the same text, so the slots are compared
    // directly; with a shared one, a later change to either label would disturb the other.
    f.scene.Instantiate(original, nullptr);
    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws[0].slot, draws[1].slot);
    Frame();
    // Two labels over two frames make two renders, not four: each keeps its own result.
    EXPECT_EQ(renderer.labelRenders(), 2);
}

TEST_F(ComponentsTest, EmptyOrInvisibleTextDrawsNothing) {
    f.Add(R"({"components": [{"type": "Text", "text": ""}]})");
    f.Add(R"({"components": [{"type": "Text", "text": "x", "color": [0, 0, 0, 0]}]})");
    // Neither node leaves even an empty draw behind: one has no characters, the other an alpha of
    // 0.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(ComponentsTest, CameraPaintsItsBackgroundAndMapsScreenPointsLikeTheScene) {
    engine::Node& node = f.Add(R"({"name": "MainCamera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "background": "#89FD90FF"}]})");
    auto& camera = node.RequireComponent<engine::Camera>();
    const auto draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, Kind::Background);
    EXPECT_NEAR(draws[0].color.g, 0xFD / 255.0f, 1e-6);

    const engine::Vec2 screens[] = {{0, 0}, {360, 640}, {720, 1280}, {100.5f, 1000}};
    for (const auto& s : screens) {
        const engine::Vec3 world = camera.ScreenToWorldPoint({s.x, s.y, 0});
        const engine::Vec2 expected = f.scene.ScreenToWorld(s);
        EXPECT_EQ(world.xy(), expected);
        // With a screen z of 0 the point lies in the camera's own plane, z = -10.
        EXPECT_EQ(world.z, -10);
    }
    // The view of 720 by 1280 is centred on the camera at 0, 0, so this corner maps to minus half
    // of each side. A flipped y axis would give +640.
    EXPECT_EQ(camera.ScreenToWorldPoint({0, 0, 0}).xy(), (engine::Vec2{-360, -640}));
}

TEST_F(ComponentsTest, ACanvasWithoutASizeTakesItsReferenceSize) {
    engine::Node& unsized =
        f.Add(R"({"name": "A", "components": [{"type": "Canvas", "referenceSize": [360, 640]}]})");
    engine::Node& sized =
        f.Add(R"({"name": "B", "size": [100, 100], "components": [{"type": "Canvas"}]})");
    EXPECT_EQ(unsized.rect().size, (engine::Vec2{360, 640}));
    EXPECT_EQ(sized.rect().size, (engine::Vec2{100, 100}));
    // B names no reference size, so it reports the default of 720 by 1280, and its own size of 100
    // by 100 is left alone.
    EXPECT_EQ(sized.RequireComponent<engine::Canvas>().referenceSize(), (engine::Vec2{720, 1280}));
}

}  // namespace
