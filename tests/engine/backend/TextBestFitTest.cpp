/*
 * Tests the choice of font size for best-fit labels without a window or real fonts. Scenes are
 * drawn into a RecordingRenderer, whose fixed measuring rule makes the expected sizes plain
 * arithmetic, and the size is read back from the recorded draw. The first test pins that rule, on
 * which the sums in the others rest. The renderer also counts measures and label renders, which
 * shows when a size is worked out anew and when the earlier one is kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/components/Text.h"

using engine::RecordingRenderer;

// The recording renderer measures a code point as 0.6 of the font size, a Hangul syllable as a
// whole one and a line as 1.2, so every fitted size below is worked out by hand.
namespace {

constexpr const char* kTwentyDigits = "12345678901234567890";  // 12 font sizes wide

struct TextBestFitTest : ::testing::Test {
    SceneFixture f;
    RecordingRenderer renderer;

    // Draws one frame and answers the font size the single label was drawn at.
    int DrawnSize() {
        // Clears the recorded draws but not the counters: measureCount() runs on through a test,
        // which the checks for unchanged counts rely on.
        renderer.ClearDraws();
        f.scene.Draw(renderer);
        EXPECT_EQ(renderer.draws().size(), 1u);
        // The EXPECT above does not stop the function, so an empty list must be handled here; -1
        // matches no expected size.
        return renderer.draws().empty() ? -1 : renderer.draws().back().style.fontSize;
    }
};

TEST_F(TextBestFitTest, TheRecordingRendererMeasuresByItsFixedRule) {
    struct Case {
        const char* text;
        float wrapWidth;
        engine::Vec2 expected;  // at font size 10
    } cases[] = {
        {"abc", 0, {18, 12}},        // 0.6 each
        {"가나", 0, {20, 12}},       // a whole font size each
        {"a\nbcd", 0, {18, 24}},     // the widest line by two lines
        {"aa bb", 30, {30, 12}},     // exactly as wide as the wrap width: one line
        {"aa bb", 29, {12, 24}},     // a little narrower: the second word goes down
        {"aa bb", 0, {30, 12}},      // no wrap width, no wrapping
        {"aaaaa", 12, {30, 12}},     // without spaces nothing wraps
        {"11,222,333", 42, {42, 24}},  // a number breaks after a separator: "11,222," "333"
        {"11,222,333", 30, {24, 36}},  // narrower: one group a line, "222," the widest
        {"가 나 다", 26, {26, 24}},  // "가 나" is 26 wide, "가 나 다" 42
    };
    for (const auto& c : cases) {
        const engine::Vec2 size = renderer.MeasureText(c.text, 10, false, c.wrapWidth);
        EXPECT_FLOAT_EQ(size.x, c.expected.x) << c.text << " / " << c.wrapWidth;
        EXPECT_FLOAT_EQ(size.y, c.expected.y) << c.text << " / " << c.wrapWidth;
    }
}

// Sizes are whole numbers, so the limit is rounded down. With the outline, 12 s + 0.25 s <= 300
// holds up to 24.49, which gives 24. For the three wrapped lines, 3.6 s is 97.2 at 27 and 100.8 at
// 28, so 27 is the largest that fits in 100.
TEST_F(TextBestFitTest, ALabelIsDrawnAtTheLargestSizeThatFitsItsRectangle) {
    struct Case {
        const char* what;
        const char* text;
        const char* size;
        const char* fields;  // besides text and bestFit
        int expected;
    } cases[] = {
        {"fits at its own size", "12345", "[300, 60]", R"("fontSize": 40, "wrap": false)", 40},
        {"too wide: 12 s <= 300", kTwentyDigits, "[300, 60]", R"("fontSize": 40, "wrap": false)",
         25},
        {"too high: 1.2 s <= 36", "가나", "[300, 36]", R"("fontSize": 40, "wrap": false)", 30},
        {"an outline counts: 12 s + 2 (5 s / 40) <= 300", kTwentyDigits, "[300, 60]",
         R"("fontSize": 40, "wrap": false, "outline": "#000000", "outlineWidth": 5)", 24},
        {"an invisible outline does not", kTwentyDigits, "[300, 60]",
         R"("fontSize": 40, "wrap": false, "outline": "#00000000", "outlineWidth": 5)", 25},
        {"cannot fit: stops at minFontSize", "1234567890123456789012345678901234567890",
         "[100, 60]", R"("fontSize": 40, "wrap": false, "minFontSize": 12)", 12},
        {"minFontSize defaults to 40% of fontSize", "1234567890123456789012345678901234567890",
         "[100, 60]", R"("fontSize": 40, "wrap": false)", 16},
        // Three lines of two syllables: 3 (1.2 s) <= 100 holds up to 27.
        {"a wrapping label fits its block of lines", "가나 다라 마바", "[100, 100]",
         R"("fontSize": 40, "wrap": true)", 27},
        {"the same words on one line: 7.2 s <= 100 gives 13, below the minimum", "가나 다라 마바",
         "[100, 100]", R"("fontSize": 40, "wrap": false)", 16},
    };
    for (const auto& c : cases) {
        // A scene of its own for each case keeps earlier labels out of the draw list, which must
        // hold exactly one entry. The renderer is shared, so its draws are cleared instead.
        SceneFixture fixture;
        fixture.Add(std::string(R"({"name": "Label", "size": )") + c.size +
                    R"(, "components": [{"type": "Text", "bestFit": true, "text": ")" + c.text +
                    "\", " + c.fields + "}]}");
        renderer.ClearDraws();
        fixture.scene.Draw(renderer);
        ASSERT_EQ(renderer.draws().size(), 1u) << c.what;
        EXPECT_EQ(renderer.draws()[0].style.fontSize, c.expected) << c.what;
        const auto& text = fixture.scene.root().Find("Label").RequireComponent<engine::Text>();
        // The component has to report the same size that it passed to the renderer.
        EXPECT_EQ(text.drawnFontSize(), c.expected) << c.what;
    }
}

// At size 40 the digits are 480 wide in a box of 300, and the label is still drawn at 40.
TEST_F(TextBestFitTest, WithoutBestFitALongLabelKeepsItsSize) {
    f.Add(std::string(R"({"size": [300, 60], "components": [{"type": "Text", "fontSize": 40,
        "wrap": false, "text": ")") +
          kTwentyDigits + "\"}]}");
    EXPECT_EQ(DrawnSize(), 40);
    EXPECT_EQ(renderer.measureCount(), 0) << "a label without best fit is never measured";
}

// The steps build on each other: one label is changed again and again while the counters keep
// adding up, so a draw inserted between them can upset the counts expected later.
TEST_F(TextBestFitTest, TheSizeFollowsTheTextAndTheRectangleAndIsMeasuredOnlyOnChange) {
    // The outline is a tenth of the font size: 12 s + 0.2 s <= width.
    engine::Node& node = f.Add(R"({"name": "Steel", "size": [300, 60], "components": [{"type":
        "Text", "text": "x0", "fontSize": 40, "bestFit": true, "wrap": false,
        "outline": "#000000", "outlineWidth": 4}]})");
    auto& text = node.RequireComponent<engine::Text>();
    // No frame has been drawn yet, so the answer is the authored size.
    EXPECT_EQ(text.drawnFontSize(), 40) << "before any draw";
    EXPECT_EQ(DrawnSize(), 40);
    EXPECT_EQ(renderer.measureCount(), 1) << "a label that fits takes one measure";
    DrawnSize();
    text.SetColor(engine::Color::White());
    DrawnSize();
    EXPECT_EQ(renderer.measureCount(), 1) << "still frames and colours are not measured";

    text.SetText(kTwentyDigits);
    // 12.2 s <= 300 holds up to 24.59. The authored outline of 4 shrinks in proportion, to 2.4.
    EXPECT_EQ(DrawnSize(), 24);
    EXPECT_FLOAT_EQ(renderer.draws()[0].style.outlineWidth, 4 * 24 / 40.0f)
        << "the outline shrinks with the font";
    const long afterShrink = renderer.measureCount();
    // The 1 taken off is the measure spent earlier on "x0". Six leaves room for one try at 40 and
    // five halvings of the 24 sizes from 16 to 39.
    EXPECT_LE(afterShrink - 1, 6) << "a binary search between 16 and 40";
    DrawnSize();
    DrawnSize();
    EXPECT_EQ(renderer.measureCount(), afterShrink);

    text.SetText("x1");
    EXPECT_EQ(DrawnSize(), 40) << "a short text grows back";
    EXPECT_FLOAT_EQ(renderer.draws()[0].style.outlineWidth, 4);

    // Brings the label back to size 24 and draws it before the counters are read, so that they
    // show only the work caused by the new rectangle.
    text.SetText(kTwentyDigits);
    DrawnSize();
    const long rendersBefore = renderer.labelRenders();
    const long measuresBefore = renderer.measureCount();
    // The size is written straight into the rectangle with no call to the Text, so the change has
    // to be noticed when the label is next drawn. 240 / 12.2 is 19.67, hence 19.
    node.rect().size = {240, 60};
    EXPECT_EQ(DrawnSize(), 19) << "a narrower rectangle refits: 12.2 s <= 240";
    EXPECT_GT(renderer.measureCount(), measuresBefore);
    EXPECT_EQ(renderer.labelRenders(), rendersBefore + 1)
        << "the label is rendered again at its new size";
    node.rect().size = {240, 20};
    EXPECT_EQ(DrawnSize(), 16) << "a lower one too: 1.2 s + 0.2 s <= 20 holds at 14, under 16";
}

// The default minimum is 40% of the font size: 20 for the authored 50, and 8 once the size is
// overridden with 20. Were the old 20 kept, the label could not shrink to the 10 at which its ten
// digits fill the width of 60.
TEST_F(TextBestFitTest, AFontSizeOverrideCarriesTheDefaultMinimumAlong) {
    engine::Node& node = f.Add(R"({"name": "Count", "size": [60, 40], "components": [{"type":
        "Text", "text": "1234567890", "fontSize": 50, "bestFit": true, "wrap": false}]})");
    engine::LoadContext context(f.registry, nullptr, "test.json");
    // Only fontSize is given here; the text, bestFit and wrap loaded earlier must survive, or the
    // size drawn below would not be 10.
    node.RequireComponent<engine::Text>().Deserialize(nlohmann::json::parse(R"({"fontSize": 20})"),
                                                      context);
    EXPECT_EQ(node.RequireComponent<engine::Text>().minFontSize(), 8);
    EXPECT_EQ(DrawnSize(), 10) << "6 s <= 60";
}

// The errors must carry the path of the offending field, so that a mistake in a scene can be
// found. The second case leaves bestFit out: a minimum above the font size is refused even when it
// would not be used.
TEST_F(TextBestFitTest, ABadMinimumIsReportedByField) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"components": [{"type": "Text", "bestFit": true, "minFontSize": 0}]})",
         "/components/0/minFontSize: a font size must be above 0"},
        {R"({"components": [{"type": "Text", "fontSize": 20, "minFontSize": 24}]})",
         "/components/0/minFontSize: minFontSize 24 is above fontSize 20"},
        {R"({"components": [{"type": "Text", "bestFit": 1}]})", "/components/0/bestFit"},
    };
    for (const auto& c : cases) {
        const std::string error = f.LoadError(c.json);
        // Looks for the expected words anywhere in the message, so text around them may change.
        // For the wrongly typed bestFit only the path is checked.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
    }
}

}  // namespace
