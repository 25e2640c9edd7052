/*
 * Draws small scenes through the SDL backend and checks the resulting pixels, the saved
 * screenshot, the backend's raster and render counters and the errors it reports. A test adds
 * nodes as JSON, calls Frame to draw them and get the canvas picture, and reads single points of
 * it through CanvasPixel. Each test runs once per drawing mode, which the fixture stores before
 * the shared SetUp runs. The fixture's camera clears to white, so a white probe usually means that
 * nothing was drawn there.
 */
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/PngFile.h"
#include "engine/components/Camera.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"

using engine::Rgba;
using engine::RgbaImage;

namespace {

// A canvas point (origin lower left, y up) to the pixel of the half-size canvas picture.
Rgba CanvasPixel(const RgbaImage& image, float x, float y) {
    // The canvas is 720 by 1280 units, so a picture 360 wide gives a scale of 0.5: canvas (160,
    // 940) is pixel (80, 170), as rows count down from the top. Points need x below 720 and y
    // above 0, because y 0 would land one row past the last.
    const float scale = image.width / 720.0f;
    return image.At(static_cast<int>(x * scale), static_cast<int>((1280 - y) * scale));
}

// The rectangle covers the whole picture, so every pixel has the one colour, and the plain width
// and height state the picture's own size in pixels. The colour is inserted as it is, so it must
// be valid inside an SVG attribute.
std::string SolidSvg(int w, int h, const char* colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\" fill=\"" + colour + "\"/></svg>";
}

struct SdlDrawingTest : SdlFixture, ::testing::WithParamInterface<engine::SdlBackend::Drawing> {
    void SetUp() override {
        // Set before the shared SetUp, so that the mode is already in place when that runs.
        drawing = GetParam();
        SdlFixture::SetUp();
        f.Add(
            R"({"name": "MainCamera", "components": [{"type": "Camera", "background": "#FFFFFF"}]})");
    }
};

TEST_P(SdlDrawingTest, SpritesAndBoxesColourThePixelsUnderTheirRectangles) {
    // Four opaque bytes of 255 per pixel make the picture pure white, so a sprite tinted with a
    // colour shows exactly that colour.
    RgbaImage white{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255)};
    ASSERT_TRUE(engine::PngFile::Save(white, assets / "white.png"));
    std::filesystem::create_directories(assets / "Art");
    std::filesystem::rename(assets / "white.png", assets / "Art/white.png");
    WriteAsset("Art/green.svg", SolidSvg(50, 50, "#00ff00"));

    // World (0, 0) is the canvas centre (360, 640).
    f.Add(R"({"name": "Red", "position": [-200, 300], "size": [100, 100],
        "components": [{"type": "Image", "color": "#FF0000"}]})");
    // Sprites are named without their extension: Art/white is the PNG and Art/green the SVG. The
    // pivot puts this box's lower left corner on its position, canvas (460, 440), so it covers x
    // 460 to 540 and y 440 to 480; the probe at y 430 lies just below it.
    f.Add(R"({"name": "Tinted", "position": [100, -200], "size": [80, 40], "pivot": [0, 0],
        "components": [{"type": "Image", "sprite": "Art/white", "color": "#0000FF"}]})");
    f.Add(R"({"name": "Svg", "position": [0, 0], "size": [200, 200],
        "components": [{"type": "Image", "sprite": "Art/green"}]})");
    // The gauge spans canvas x 510 to 610, and a fill of 0.5 keeps the left part up to 560. The
    // probes at 530 and 590 fall on either side of the cut.
    f.Add(R"({"name": "Half", "position": [200, 400], "size": [100, 20],
        "components": [{"type": "Image", "color": "#FF0000", "fillAmount": 0.5}]})");
    // The centre is canvas (160, 240). Upright, the box would reach (110, 290) and cover the probe
    // at (115, 285); turned by 45 degrees its corner points up to about y 311, so (160, 305) is
    // inside instead.
    f.Add(R"({"name": "Turned", "position": [-200, -400], "rotation": 45, "size": [100, 100],
        "components": [{"type": "Image", "color": "#0000FF"}]})");
    // The radial fill starts at twelve o'clock and runs clockwise, so a quarter leaves only the
    // upper right part: x 560 to 610 and y 240 to 290 around the centre (560, 240).
    f.Add(R"({"name": "Cooldown", "position": [200, -400], "size": [100, 100],
        "components": [{"type": "Image", "sprite": "Art/white", "color": "#FF0000", "fillAmount": 0.25,
        "fillMethod": "radial"}]})");
    const RgbaImage image = Frame();
    ASSERT_EQ(image.width, 360);
    ASSERT_EQ(image.height, 640);

    struct Probe {
        const char* what;
        float x, y;  // canvas
        Rgba expected;
    } probes[] = {
        {"red box centre", 160, 940, kRed},
        {"left of the red box", 100, 940, kWhite},
        {"above the red box", 160, 1000, kWhite},
        {"tinted sprite, pivot at its lower left", 500, 460, kBlue},
        {"below the tinted sprite", 500, 430, kWhite},
        {"svg centre", 360, 640, kGreen},
        {"svg edge", 455, 735, kGreen},
        {"kept half of the gauge", 530, 1040, kRed},
        {"cut half of the gauge", 590, 1040, kWhite},
        {"turned box centre", 160, 240, kBlue},
        {"turned box: a corner of the upright box is outside", 115, 285, kWhite},
        {"turned box: its corner now points up", 160, 305, kBlue},
        {"radial quarter: twelve to three o'clock", 585, 265, kRed},
        {"radial quarter: not before twelve", 535, 265, kWhite},
        {"radial quarter: not past three", 585, 215, kWhite},
    };
    for (const auto& p : probes) {
        const Rgba got = CanvasPixel(image, p.x, p.y);
        EXPECT_TRUE(Near(got, p.expected))
            << p.what << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// Eight large pictures overflow the part of an atlas page that a first screen's art takes: the
// page is made larger while pictures already drawn from it stay in use, and every picture keeps
// its own colours, those placed before and after.
TEST_P(SdlDrawingTest, PicturesKeepTheirColoursAsTheirAtlasPageGrows) {
    // The squares tile the canvas in two columns and four rows without overlapping: the first has
    // its centre at canvas (180, 1120) and covers x 0 to 360 and y 960 to 1280. Each has a colour
    // of its own, so a picture drawn from the wrong place on the page shows up as a wrong colour.
    const struct {
        const char* colour;
        Rgba rgba;
        float x, y;  // world
    } squares[] = {{"#FF0000", kRed, -180, 480},
                   {"#00FF00", kGreen, 180, 480},
                   {"#0000FF", kBlue, -180, 160},
                   {"#FFFF00", {255, 255, 0, 255}, 180, 160},
                   {"#00FFFF", {0, 255, 255, 255}, -180, -160},
                   {"#FF00FF", {255, 0, 255, 255}, 180, -160},
                   {"#804000", {128, 64, 0, 255}, -180, -480},
                   {"#400080", {64, 0, 128, 255}, 180, -480}};
    // Every square gets its own file name, so each is a separate picture; the nodes stay in the
    // scene, and later frames draw all those added so far.
    const auto add = [&](size_t i) {
        const std::string name = "Art/square" + std::to_string(i);
        WriteAsset(name + ".svg", SolidSvg(360, 320, squares[i].colour));
        f.Add(R"({"name": "Square", "position": [)" + std::to_string(squares[i].x) + ", " +
              std::to_string(squares[i].y) + R"(], "size": [360, 320],
            "components": [{"type": "Image", "sprite": ")" +
              name + R"("}]})");
    };
    // Draws one frame and probes the centres of the first `count` squares, moving world
    // coordinates by (360, 640) to reach canvas coordinates.
    const auto check = [&](size_t count, const char* when) {
        const RgbaImage image = Frame();
        for (size_t i = 0; i < count; ++i) {
            const Rgba got = CanvasPixel(image, 360 + squares[i].x, 640 + squares[i].y);
            EXPECT_TRUE(Near(got, squares[i].rgba))
                << when << ", square " << i << ": got " << int(got.r) << "," << int(got.g) << ","
                << int(got.b);
        }
    };
    // Three squares are added and drawn first, so that their pictures are already in use when the
    // other five arrive. Adding all eight before the first frame would not test that.
    for (size_t i = 0; i < 3; ++i) add(i);
    check(3, "before the page grows");
    for (size_t i = 3; i < std::size(squares); ++i) add(i);
    check(std::size(squares), "after");
    // Nothing is added before this frame, so it shows that the pictures still draw correctly once
    // the growth is over.
    check(std::size(squares), "a frame later");
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_P(SdlDrawingTest, MirroredAndTurnedSpritesCarryTheirPictureAlong) {
    // A 4x4 picture in quadrants: red, blue over green, white.
    RgbaImage quadrants{4, 4, {}};
    // Pixels are appended row by row from the top, so y below 2 is the upper half and the outer
    // loop has to be the one over y.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const Rgba c = y < 2 ? (x < 2 ? kRed : kBlue) : (x < 2 ? kGreen : kWhite);
            quadrants.pixels.insert(quadrants.pixels.end(), {c.r, c.g, c.b, 255});
        }
    std::filesystem::create_directories(assets / "Art");
    ASSERT_TRUE(engine::PngFile::Save(quadrants, assets / "Art/quadrants.png"));
    // One quadrant is white, so on the usual white background it could not be told from a sprite
    // that was not drawn.
    f.scene.root()
        .Find("MainCamera")
        .RequireComponent<engine::Camera>()
        .SetBackgroundColor({0, 0, 0, 1});
    engine::Node& node = f.Add(
        R"({"name": "Q", "size": [100, 100], "components": [{"type": "Image", "sprite": "Art/quadrants"}]})");
    // The scale applies before the rotation. In the last case mirroring gives blue, red over
    // white, green; the quarter turn anticlockwise then moves the top right corner to the top
    // left, which gives red, green over blue, white.
    struct Case {
        const char* what;
        engine::Vec3 scale;
        float rotation;
        Rgba topLeft, topRight, bottomLeft, bottomRight;  // as seen on the canvas
    } cases[] = {
        {"as it is", {1, 1, 1}, 0, kRed, kBlue, kGreen, kWhite},
        {"mirrored left to right", {-1, 1, 1}, 0, kBlue, kRed, kWhite, kGreen},
        {"mirrored top to bottom", {1, -1, 1}, 0, kGreen, kWhite, kRed, kBlue},
        {"half a turn", {1, 1, 1}, 180, kWhite, kGreen, kBlue, kRed},
        {"a quarter turn anticlockwise", {1, 1, 1}, 90, kBlue, kWhite, kRed, kGreen},
        {"mirrored, then a quarter turn", {-1, 1, 1}, 90, kRed, kGreen, kBlue, kWhite},
    };
    // SDL's software renderer blits an axis-aligned quad of a geometry call as a plain copy and
    // loses a mirrored quarter turn; the GPU draws it right (SDL_VIDEODRIVER=x11 under Xvfb).
    const bool softwareBatches = GetParam() == engine::SdlBackend::Drawing::Batched &&
                                 backend->rendererName() == "software";
    for (const auto& c : cases) {
        if (softwareBatches && c.scale.x < 0 && c.rotation == 90) continue;
        // The one node serves every case, so both scale and rotation are set each time and nothing
        // carries over from the case before.
        node.SetLocalScale(c.scale);
        node.SetLocalRotation(c.rotation);
        const RgbaImage image = Frame();
        // The sprite covers canvas x 310 to 410 and y 590 to 690; the four probes sit 25 units
        // from its centre each way, in the middle of a quadrant and clear of blended edges.
        EXPECT_TRUE(Near(CanvasPixel(image, 335, 665), c.topLeft)) << c.what << ": top left";
        EXPECT_TRUE(Near(CanvasPixel(image, 385, 665), c.topRight)) << c.what << ": top right";
        EXPECT_TRUE(Near(CanvasPixel(image, 335, 615), c.bottomLeft)) << c.what << ": bottom left";
        EXPECT_TRUE(Near(CanvasPixel(image, 385, 615), c.bottomRight))
            << c.what << ": bottom right";
    }
}

TEST_P(SdlDrawingTest, TheScreenshotIsTheDrawnCanvas) {
    // A pivot at the bottom edge stands the box on the canvas centre, so it fills y 640 to 1280,
    // the upper half. An upside-down screenshot would therefore be noticed.
    f.Add(
        R"({"name": "Red", "size": [720, 640], "pivot": [0.5, 0], "components": [{"type": "Image", "color": "#FF0000"}]})");
    const RgbaImage drawn = Frame();
    ASSERT_TRUE(backend->SaveScreenshot(assets / "shot.png"));
    const RgbaImage saved = engine::PngFile::Load(assets / "shot.png");
    ASSERT_EQ(saved.width, drawn.width);
    ASSERT_EQ(saved.height, drawn.height);
    // PNG is lossless, so the saved file has to match the frame byte for byte and not merely
    // nearly.
    EXPECT_EQ(saved.pixels, drawn.pixels);
    EXPECT_TRUE(Near(saved.At(10, 10), kRed)) << "upper half";
    EXPECT_TRUE(Near(saved.At(10, 630), kWhite)) << "lower half";

    // The folder does not exist: saving must return false and log one error with the path.
    EXPECT_FALSE(backend->SaveScreenshot(assets / "no/such/folder/shot.png"));
    EXPECT_EQ(ErrorsMentioning("no/such/folder/shot.png"), 1);
}

TEST_P(SdlDrawingTest, SvgArtIsRasterisedAgainWhenDrawnLarger) {
    WriteAsset("Art/dot.svg", SolidSvg(20, 20, "#00ff00"));
    engine::Node& node = f.Add(
        R"({"name": "Dot", "size": [20, 20], "components": [{"type": "Image", "sprite": "Art/dot"}]})");
    Frame();
    EXPECT_EQ(backend->stats().textureRasters, 1) << "at half size its own raster is enough";
    // 20 units times 8 at half a pixel per unit is 80 window pixels for a raster of 20, hence a
    // factor of four.
    node.SetLocalScale({8, 8, 1});
    Frame();
    // A second frame at the same scale shows that the larger raster is kept and not made again for
    // every frame.
    Frame();
    EXPECT_EQ(backend->stats().textureRasters, 2)
        << "four window pixels per pixel: rasterised once more";
    node.SetLocalScale({1, 1, 1});
    Frame();
    EXPECT_EQ(backend->stats().textureRasters, 2) << "smaller again: the large raster serves";
}

TEST_P(SdlDrawingTest, AnSvgKeepsItsOwnProportionsWhenAskedTo) {
    struct Case {
        const char* svg;
        // The distances lie 10 units either side of the expected edge. The 2:1 picture is 200 by
        // 100, so its edges are 50 above and 100 to the right of the centre, probed at 40 and 60,
        // and at 90 and 110.
        float insideY, outsideY;  // canvas y above the centre, x at the centre
        float insideX, outsideX;  // canvas x right of the centre, y at the centre
    } cases[] = {
        // 2:1 wide in a 200x200 box: 200x100 drawn.
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="100px" height="50"><rect width="100" height="50" fill="#00ff00"/></svg>)",
         40, 60, 90, 110},
        // Proportions from the view box alone, 1:2 tall: 100x200 drawn.
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 100"><rect width="50" height="100" fill="#00ff00"/></svg>)",
         90, 110, 40, 60},
        // Units only rasterising can tell; it is rasterised to learn its size, 1:1.
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="2in" height="2in" viewBox="0 0 10 10"><rect width="10" height="10" fill="#00ff00"/></svg>)",
         90, 110, 90, 110},
    };
    engine::Node& node = f.Add(
        R"({"name": "Pic", "size": [200, 200], "components": [{"type": "Image", "preserveAspect": true}]})");
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Art/pic" + std::to_string(n++);
        WriteAsset(name + ".svg", c.svg);
        // Each case uses a new sprite name, so a picture or size remembered from the case before
        // cannot answer for it.
        node.RequireComponent<engine::Image>().SetSprite(name);
        const RgbaImage image = Frame();
        EXPECT_TRUE(Near(CanvasPixel(image, 360, 640 + c.insideY), kGreen)) << c.svg;
        EXPECT_TRUE(Near(CanvasPixel(image, 360, 640 + c.outsideY), kWhite)) << c.svg;
        EXPECT_TRUE(Near(CanvasPixel(image, 360 + c.insideX, 640), kGreen)) << c.svg;
        EXPECT_TRUE(Near(CanvasPixel(image, 360 + c.outsideX, 640), kWhite)) << c.svg;
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_P(SdlDrawingTest, AKoreanLabelRendersItsOwnGlyphs) {
    engine::Node& node =
        f.Add(R"({"name": "Label", "size": [600, 120], "components": [{"type": "Text",
        "text": "가", "color": "#000000", "fontSize": 96}]})");
    // Counts the pixels whose red is below 100. With black text on white these are the solid parts
    // of the strokes; faint edge pixels are left out.
    auto dark = [](const RgbaImage& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += image.At(x, y).r < 100 ? 1 : 0;
        return n;
    };
    const RgbaImage ga = Frame();
    EXPECT_GT(dark(ga), 100) << "the syllable is drawn";
    // This syllable is the first one with a final consonant added below, so its own glyph should
    // cover more pixels. Only more or less is compared, as exact counts depend on the font found.
    node.RequireComponent<engine::Text>().SetText("강");
    const RgbaImage gang = Frame();
    EXPECT_GT(dark(gang), dark(ga)) << "a missing glyph would draw the same box for both syllables";
    node.RequireComponent<engine::Text>().SetText("강철 업그레이드");
    EXPECT_GT(dark(Frame()), dark(gang));
}

TEST_P(SdlDrawingTest, ALabelWiderThanTheLargestTextureIsDrawnCut) {
    // Thousands of digits render far wider than any texture a GPU takes.
    engine::Node& node =
        f.Add(R"({"name": "Steel", "size": [700, 120], "components": [{"type": "Text",
        "color": "#000000", "fontSize": 60}]})");
    node.RequireComponent<engine::Text>().SetText(std::string(5000, '8'));
    const RgbaImage image = Frame();
    int dark = 0;
    // Scans the middle row, which runs through the digits because the label is centred on the
    // canvas. More than a tenth of its pixels, 36 of 360, must be dark; a label that was dropped
    // would leave the row white.
    for (int x = 0; x < image.width; ++x) dark += image.At(x, image.height / 2).r < 100 ? 1 : 0;
    EXPECT_GT(dark, image.width / 10) << "the middle of the number crosses the whole canvas";
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_P(SdlDrawingTest, ALabelIsRenderedAgainOnlyWhenItChanges) {
    engine::Node& node = f.Add(
        R"({"name": "Steel", "size": [400, 60], "components": [{"type": "Text", "text": "1,000"}]})");
    auto& text = node.RequireComponent<engine::Text>();
    // Reads the counter afresh at each call, so every check sees the renderings made up to then.
    auto renders = [&] { return backend->stats().textRenders; };
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(renders(), 1);
    // Setting the same text again is not a change, so the count must stay at 1.
    text.SetText("1,000");
    Frame();
    EXPECT_EQ(renders(), 1);
    text.SetText("1,001");
    Frame();
    Frame();
    EXPECT_EQ(renders(), 2);
    // The canvas picture goes from 360 to 720 pixels wide, so the label needs twice the pixels
    // although its text and node are unchanged.
    backend->SetWindowSize(720, 1280);
    backend->PollEvents(f.runtime.input);
    Frame();
    EXPECT_EQ(renders(), 3) << "a larger window renders the label at its new size";
    // Two different scales are each drawn once, yet the count may rise by only one, from 3 to 4,
    // since both fall within the same step.
    node.SetLocalScale({1.2f, 1.2f, 1});
    Frame();
    node.SetLocalScale({1.4f, 1.4f, 1});
    Frame();
    EXPECT_EQ(renders(), 4) << "scales within one step share a rendering";
}

TEST_P(SdlDrawingTest, TheCanvasIsLetterboxedIntoAnyWindow) {
    // The canvas keeps its 720 by 1280 shape at the smaller of the two window ratios. For 800 by
    // 400 these are 1.11 and 0.3125, so the canvas is 225 by 400 with bars at the sides; 300 by
    // 480 is limited by its height too, at 0.375, giving 270 by 480.
    struct Case {
        int w, h, canvasW, canvasH;
    } cases[] = {
        {720, 640, 360, 640}, {300, 480, 270, 480}, {540, 960, 540, 960}, {800, 400, 225, 400}};
    f.Add(
        R"({"name": "Red", "size": [720, 1280], "components": [{"type": "Image", "color": "#FF0000"}]})");
    for (const auto& c : cases) {
        backend->SetWindowSize(c.w, c.h);
        backend->PollEvents(f.runtime.input);
        // Under X the GL driver takes the window's new size at its next present, so the frame
        // right after a resize made by the program itself is still drawn at the old size.
        Frame();
        const RgbaImage image = Frame();
        EXPECT_EQ(image.width, c.canvasW) << c.w << "x" << c.h;
        EXPECT_EQ(image.height, c.canvasH) << c.w << "x" << c.h;
        // The corner reads below need at least one pixel, so an empty picture ends the test here.
        ASSERT_FALSE(image.empty());
        // Red in opposite corners shows that the picture holds the canvas alone, with none of the
        // bars around it.
        EXPECT_TRUE(Near(image.At(0, 0), kRed));
        EXPECT_TRUE(Near(image.At(image.width - 1, image.height - 1), kRed));
    }
}

TEST_P(SdlDrawingTest, AMissingOrBrokenImageIsReportedOnceByFileAndNode) {
    // This file exists but cannot be decoded, while Art/Nope has no file at all; both kinds of
    // failure must be reported.
    WriteAsset("Art/broken.svg", "this is not a picture");
    f.Add(R"({"name": "Popup", "children": [{"name": "Icon", "size": [100, 100],
        "components": [{"type": "Image", "sprite": "Art/Nope"}]}]})");
    f.Add(
        R"({"name": "Other", "size": [100, 100], "components": [{"type": "Image", "sprite": "Art/Nope"}]})");
    f.Add(
        R"({"name": "Bad", "size": [100, 100], "components": [{"type": "Image", "sprite": "Art/broken"}]})");
    RgbaImage image;
    for (int i = 0; i < 3; ++i) image = Frame();
    EXPECT_EQ(ErrorsMentioning("Art/Nope"), 1) << "reported once, not every frame";
    EXPECT_EQ(ErrorsMentioning("Popup/Icon"), 1) << "the message names the node drawing it";
    EXPECT_EQ(ErrorsMentioning((assets / "Art/broken.svg").string()), 1);
    // Four failing checks per frame would be too many: two nodes use Art/Nope but share one error,
    // and the broken SVG adds the second, however many frames are drawn.
    EXPECT_EQ(ErrorCount(), 2);
    EXPECT_TRUE(Near(CanvasPixel(image, 360, 640), kWhite)) << "nothing is drawn for them";
}

// Runs every TEST_P of this suite once per value listed, so a test has to hold for both modes or
// check GetParam for its exceptions.
INSTANTIATE_TEST_SUITE_P(EachWay, SdlDrawingTest,
                         ::testing::Values(engine::SdlBackend::Drawing::Immediate,
                                           engine::SdlBackend::Drawing::Batched));

}  // namespace
