/*
 * Checks best fit on the SDL backend by looking at the pixels it draws, not only at the sizes it
 * reports. The fixture gives the scene a white background, the tests add black labels, and Frame()
 * hands back the picture. InkBetween then reduces a horizontal band of that picture to a box in
 * canvas units, which is held against the label's rectangle and, in two tests, against
 * MeasureText. Node positions count from the middle of the 720x1280 canvas, so a label at y 300 is
 * looked for around 940.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SdlTestSupport.h"
#include "engine/components/Text.h"

using engine::RgbaImage;

namespace {

// The canvas pixels (origin lower left, y up) whose picture pixels are dark, as a box.
struct Ink {
    // The box starts inside out, so the first dark pixel sets all four sides through min and max,
    // and any() stays false while none has been found.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    bool any() const { return right >= left; }
};

// Only rows whose centre lies within the band count, which lets one picture hold two labels that
// are measured apart. Darkness is read from the red channel alone; that is enough for black on
// white, but a red label would not register.
Ink InkBetween(const RgbaImage& image, float bottom, float top) {
    // A 360 wide picture gives 2, a 540 wide one 4/3. The same factor serves the rows, so the
    // picture must keep the canvas's 9:16 shape.
    const float scale = 720.0f / static_cast<float>(image.width);  // canvas pixels per pixel
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        // Picture rows run downwards and canvas y upwards: at scale 2, row 0 has its centre at
        // 1279 and row 639 at 1.
        const float canvasY = 1280 - (static_cast<float>(y) + 0.5f) * scale;
        if (canvasY < bottom || canvasY > top) continue;
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y).r >= 128) continue;
            ink.left = std::min(ink.left, static_cast<float>(x) * scale);
            // The far edge of the pixel, hence x + 1: at scale 2, a lone dark pixel in column 10
            // spans 20 to 22 instead of having no width.
            ink.right = std::max(ink.right, static_cast<float>(x + 1) * scale);
            // canvasY is the centre of the row, so half a pixel either way reaches its edges.
            ink.bottom = std::min(ink.bottom, canvasY - scale / 2);
            ink.top = std::max(ink.top, canvasY + scale / 2);
        }
    }
    return ink;
}

// With a white background only label pixels can fall under InkBetween's threshold of 128.
struct SdlTextBestFitTest : SdlFixture {
    void SetUp() override {
        SdlFixture::SetUp();
        f.Add(
            R"({"name": "MainCamera", "components": [{"type": "Camera", "background": "#FFFFFF"}]})");
    }
};

// The unfitted copy is the control: it proves that the text really is too large for the box,
// without which the fitted copy staying inside would mean nothing.
TEST_F(SdlTextBestFitTest, AFittedLabelStaysInsideItsBoxWhereTheUnfittedOneRunsOut) {
    struct Case {
        const char* what;
        const char* text;
        const char* size;
        bool wrap;
    } cases[] = {
        {"a 30-digit number", "123456789012345678901234567890", "[300, 60]", false},
        {"x and a 30-digit comma form", "x123,456,789,012,345,678,901,234,567,890", "[300, 60]",
         false},
        {"a wrapping Korean sentence", "강철 업그레이드 보상을 지금 받으세요", "[300, 120]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same label twice: fitted at the top of the canvas, as authored at the bottom.
        auto label = [&](int y, bool bestFit) -> engine::Node& {
            // Text and size are pasted into the JSON unescaped, so a new case must not contain
            // quotes or backslashes in its text.
            return f.Add(std::string(R"({"position": [0, )") + std::to_string(y) +
                         R"(], "size": )" + c.size +
                         R"(, "components": [{"type": "Text", "text": ")" + c.text +
                         R"(", "color": "#000000", "fontSize": 48, "minFontSize": 8,
                         "bold": true, "outline": "#000000", "outlineWidth": 3, "wrap": )" +
                         (c.wrap ? "true" : "false") + R"(, "bestFit": )" +
                         (bestFit ? "true" : "false") + "}]}");
        };
        engine::Node& fittedNode = label(300, true);
        engine::Node& authoredNode = label(-300, false);
        const engine::Vec2 box = fittedNode.rect().size;
        const RgbaImage image = Frame();
        // The bands run from 690 to 1190 and from 90 to 590, so ink of the overflowing label is
        // not counted for the fitted one unless it strays 350 units upwards from its centre.
        const Ink fitted = InkBetween(image, 940 - 250, 940 + 250);
        const Ink authored = InkBetween(image, 340 - 250, 340 + 250);
        ASSERT_TRUE(fitted.any());
        ASSERT_TRUE(authored.any());
        const float slack = 2;  // a pixel of the half-size picture
        EXPECT_GE(fitted.left, 360 - box.x / 2 - slack);
        EXPECT_LE(fitted.right, 360 + box.x / 2 + slack);
        EXPECT_GE(fitted.bottom, 940 - box.y / 2 - slack);
        EXPECT_LE(fitted.top, 940 + box.y / 2 + slack);
        // One direction is enough: an unwrapped number runs out sideways, while a wrapped sentence
        // can run out in height.
        EXPECT_TRUE(authored.right - authored.left > box.x ||
                    authored.top - authored.bottom > box.y)
            << "as authored the label overflows, or the case shows nothing";
        const int drawn = fittedNode.RequireComponent<engine::Text>().drawnFontSize();
        // Both ends are excluded: 48 would mean that nothing was fitted, and at 8 the search has
        // hit its floor, where a label may still overflow.
        EXPECT_LT(drawn, 48);
        EXPECT_GT(drawn, 8) << "shrunk to fit, not to the minimum";
        // The next case draws in the same two places, so labels left behind would add their ink to
        // its boxes.
        f.scene.DestroyImmediate(fittedNode);
        f.scene.DestroyImmediate(authoredNode);
    }
}

TEST_F(SdlTextBestFitTest, ALongNumberWrapsAfterItsSeparatorsInsteadOfRunningOut) {
    // A record value at the top levels: too wide for its card on one line even at the smallest
    // size, so it takes two lines, broken between groups of digits.
    engine::Node& node = f.Add(R"({"size": [212, 56], "components": [{"type": "Text", "text":
        "98,765,432,109,876,543,210,123,456,789", "color": "#000000", "fontSize": 34,
        "minFontSize": 14, "bold": true, "bestFit": true, "wrap": true}]})");
    const RgbaImage image = Frame();
    const auto& text = node.RequireComponent<engine::Text>();
    const int drawn = text.drawnFontSize();
    const Ink ink = InkBetween(image, 640 - 100, 640 + 100);
    ASSERT_TRUE(ink.any());
    const float slack = 2;
    // A node without a position sits in the middle of the canvas, at (360, 640); 106 and 28 are
    // half of its 212x56 box.
    EXPECT_GE(ink.left, 360 - 106 - slack);
    EXPECT_LE(ink.right, 360 + 106 + slack);
    EXPECT_GE(ink.bottom, 640 - 28 - slack);
    EXPECT_LE(ink.top, 640 + 28 + slack);
    EXPECT_GT(drawn, 14) << "two lines fit above the minimum size";
    // The last argument is the wrap width, and 0 turns wrapping off, so this is the size of the
    // whole number on a single line.
    const engine::Vec2 oneLine = backend->renderer()->MeasureText(text.text(), drawn, true, 0);
    EXPECT_GT(oneLine.x, 212) << "on one line it would not fit";
    // One line of digits is less ink than a line is high; two lines are more.
    EXPECT_GT(ink.top - ink.bottom, oneLine.y) << "drawn on more than one line";
}

TEST_F(SdlTextBestFitTest, MeasuresAgreeWithTheRenderedPictureAtEveryWindowSize) {
    engine::Node& node = f.Add(R"({"name": "Steel", "size": [300, 60], "components": [{"type":
        "Text", "text": "x123,456,789,012,345,678,901,234,567,890", "color": "#000000",
        "fontSize": 48, "minFontSize": 8, "bold": true, "bestFit": true, "wrap": false}]})");
    auto& text = node.RequireComponent<engine::Text>();
    for (int width : {360, 720, 540}) {
        SCOPED_TRACE(width);
        // The height follows the width at 16:9 (540 gives 960), which keeps the canvas's shape
        // while a picture pixel goes from 2 canvas units to 1 and then 4/3. The expected 300 stays
        // the same because it is in canvas units.
        backend->SetWindowSize(width, width * 16 / 9);
        backend->PollEvents(f.runtime.input);
        // This picture is dropped; the one checked is the second drawn since the window changed
        // size.
        Frame();
        const RgbaImage image = Frame();
        const int drawn = text.drawnFontSize();
        EXPECT_LT(drawn, 48);
        const engine::Vec2 measured = backend->renderer()->MeasureText(text.text(), drawn, true, 0);
        // Measuring one size up pins the result from both sides, and shows that the width of 300
        // is what stopped the label, not the height of 60.
        const engine::Vec2 larger =
            backend->renderer()->MeasureText(text.text(), drawn + 1, true, 0);
        EXPECT_LE(measured.x, 300);
        EXPECT_GT(larger.x, 300) << "the largest size that fits";
        const Ink ink = InkBetween(image, 640 - 100, 640 + 100);
        // Glyphs sit inside their advances, so the ink is a little narrower than the measure.
        EXPECT_LE(ink.right - ink.left, measured.x + 2);
        // The lower bound catches measures much wider than the picture, which would shrink labels
        // further than they need.
        EXPECT_GT(ink.right - ink.left, measured.x - 12);
    }
}

}  // namespace
