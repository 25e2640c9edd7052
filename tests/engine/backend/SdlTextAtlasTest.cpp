#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/backend/sdl/TextAtlas.h"
#include "engine/components/Text.h"

using engine::RgbaImage;

namespace {

// Labels of every kind the game shows: plain, bold and outlined, wrapped over lines, aligned
// left and right, and scaled between the sizes they are rendered at, so drawn filtered.
constexpr const char* kLabels[] = {
    R"({"name": "Plain", "position": [0, 500], "size": [600, 80], "components": [{"type": "Text",
        "text": "강철 1,234,567", "color": "#000000", "fontSize": 40}]})",
    R"({"name": "Outlined", "position": [0, 380], "size": [600, 80], "components": [{"type": "Text",
        "text": "업그레이드 Lv.25", "color": "#FFFFFF", "bold": true, "align": "left",
        "outline": "#203040", "outlineWidth": 3, "fontSize": 44}]})",
    R"({"name": "Wrapped", "position": [0, 180], "size": [300, 240], "components": [{"type": "Text",
        "text": "강철을 모아 무기를 강하게 만드세요", "color": "#803000", "align": "right",
        "fontSize": 36}]})",
    R"({"name": "Popping", "position": [0, -80], "scale": [1.2, 1.2], "size": [500, 80],
        "components": [{"type": "Text", "text": "+12,345", "color": "#FFE040", "outline": "#006000",
        "outlineWidth": 4, "fontSize": 48}]})",
    R"({"name": "Faded", "position": [0, -260], "size": [600, 80], "components": [{"type": "Text",
        "text": "반투명 글자", "color": "#0000FF80", "fontSize": 40}]})",
};

// Two windows showing the same labels: one drawing each sprite and label as it comes from a
// texture of its own, one batching them, labels from the atlas.
struct SdlTextAtlasTest : SdlFixture {
    void SetUp() override {
        drawing = engine::SdlBackend::Drawing::Batched;
        SdlFixture::SetUp();
        own = std::make_unique<engine::SdlBackend>(
            engine::SdlBackend::Options{.width = 360,
                                        .height = 640,
                                        .hidden = true,
                                        .audio = false,
                                        .drawing = engine::SdlBackend::Drawing::Immediate,
                                        .resources = resources.get(),
                                        .log = &log});
        // The program's first frames keep their labels in textures of their own.
        for (int i = 0; i < warmUpFrames; ++i) Draw();
        for (SceneFixture* scene : {&f, &ownScene}) {
            scene->Add(
                R"({"name": "MainCamera", "components": [{"type": "Camera", "background": "#F0E8D0"}]})");
            for (const char* label : kLabels) scene->Add(label);
        }
    }

    // A frame of the atlas window that is not read back.
    void Draw() {
        backend->BeginFrame();
        f.scene.Draw(*backend->renderer());
        backend->Present();
    }

    RgbaImage OwnTextureFrame() {
        own->BeginFrame();
        ownScene.scene.Draw(*own->renderer());
        RgbaImage image = own->ReadCanvas();
        own->Present();
        return image;
    }

    int warmUpFrames = 2;
    std::unique_ptr<engine::SdlBackend> own;
    SceneFixture ownScene;
};

// The same windows from the program's very first frame on.
struct SdlTextAtlasFromStart : SdlTextAtlasTest {
    SdlTextAtlasFromStart() { warmUpFrames = 0; }
};

// Bytes of two pictures of one size that differ.
int Differing(const RgbaImage& a, const RgbaImage& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return n;
}

// A counter of 1 to 12 digits that changes on every frame.
std::string Counter(size_t label, long frame) {
    const std::string digits = std::to_string(
        static_cast<unsigned long long>(frame) * 2654435761ull + label * 97 + 100000000000ull);
    return "강철 " +
           digits.substr(0, 1 + static_cast<size_t>(frame * 7 + static_cast<long>(label)) % 12);
}

TEST_F(SdlTextAtlasTest, LabelsFromTheAtlasDrawTheSamePixelsAsFromTexturesOfTheirOwn) {
    const RgbaImage expected = OwnTextureFrame();
    int inked = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            inked += Near(expected.At(x, y), {240, 232, 208, 255}, 0) ? 0 : 1;
    ASSERT_GT(inked, 2000) << "the labels are drawn";
    EXPECT_EQ(own->stats().textAtlasLabels, 0);

    EXPECT_EQ(Differing(Frame(), expected), 0) << "bytes that differ";
    EXPECT_EQ(backend->stats().textAtlasLabels, static_cast<int>(std::size(kLabels)));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SdlTextAtlasTest, LabelsChangingEveryFrameKeepTheAtlasSmallAndDrawRight) {
    std::vector<engine::Text*> atlasTexts, ownTexts;
    for (const auto& [scene, texts] : {std::pair{&f, &atlasTexts}, std::pair{&ownScene, &ownTexts}})
        for (const auto& child : scene->scene.root().children())
            if (auto* text = child->GetComponent<engine::Text>()) texts->push_back(text);
    ASSERT_EQ(atlasTexts.size(), std::size(kLabels));
    const long frames = 10000 / static_cast<long>(std::size(kLabels));
    for (long frame = 0; frame < frames; ++frame) {
        for (size_t i = 0; i < atlasTexts.size(); ++i) atlasTexts[i]->SetText(Counter(i, frame));
        if ((frame + 1) % 500 != 0) {
            Draw();
            continue;
        }
        for (size_t i = 0; i < ownTexts.size(); ++i) ownTexts[i]->SetText(Counter(i, frame));
        EXPECT_EQ(Differing(Frame(), OwnTextureFrame()), 0) << "frame " << frame;
    }
    const engine::RenderStats stats = backend->stats();
    EXPECT_GE(stats.textRenders, 10000);
    EXPECT_EQ(stats.textAtlasPages, 1);
    EXPECT_EQ(stats.textAtlasLabels, static_cast<int>(std::size(kLabels)));
}

// A list of `rows` labels under one node, `fontSize` tall, each with its own number of as many
// digits, so of one size.
engine::Node& AddList(SceneFixture& scene, int rows, int fontSize) {
    engine::Node& list = scene.Add(R"({"name": "List"})");
    for (int i = 0; i < rows; ++i) {
        const std::string row = R"({"name": "Row", "position": [0, )" +
                                std::to_string(600 - i * 60) + R"(], "size": [700, 60],
            "components": [{"type": "Text", "fontSize": )" +
                                std::to_string(fontSize) + R"(, "text": "업적 )" +
                                std::to_string(10000 + i * 1111) + R"("}]})";
        scene.Add(row, &list);
    }
    return list;
}

TEST_F(SdlTextAtlasTest, LabelsOfDestroyedNodesGiveTheirPlacesBack) {
    const auto addLabels = [&] { return &AddList(f, 60, 20); };
    const int kept = static_cast<int>(std::size(kLabels));
    engine::Node* list = addLabels();
    Draw();
    EXPECT_EQ(backend->stats().textAtlasLabels, kept + 60);
    f.scene.DestroyImmediate(*list);
    for (int i = 0; i < 31; ++i) Draw();  // destroyed components' labels are swept now and then
    EXPECT_EQ(backend->stats().textAtlasLabels, kept);
    addLabels();
    for (int i = 0; i < 31; ++i) Draw();
    EXPECT_EQ(backend->stats().textAtlasLabels, kept + 60);
    EXPECT_EQ(backend->stats().textAtlasPages, 1);
}

// Screens of labels too large for the atlas to hold them all: the atlas stays within its pages,
// and the labels of a screen shown next take the places of those of the screen it replaces.
TEST_F(SdlTextAtlasTest, AFullAtlasMakesRoomWithTheLabelsOfScreensNoLongerShown) {
    constexpr int kRows = 6 * engine::TextAtlas::kMaxPages;
    engine::Node* screens[2][2];  // [scene][screen]: two screens with the same labels
    for (int s = 0; s < 2; ++s) {
        SceneFixture& scene = s == 0 ? f : ownScene;
        engine::SdlBackend& window = s == 0 ? *backend : *own;
        window.SetWindowSize(720, 1280);
        window.PollEvents(scene.runtime.input);
        for (auto& screen : screens[s]) screen = &AddList(scene, kRows, 150);
    }
    const auto show = [&](int screen) {
        for (auto& scene : screens) {
            scene[screen]->SetActive(true);
            scene[1 - screen]->SetActive(false);
        }
    };
    const auto stats = [&] { return backend->stats(); };

    show(0);
    EXPECT_EQ(Differing(Frame(), OwnTextureFrame()), 0) << "first screen";
    const int held = stats().textAtlasLabels;
    EXPECT_EQ(stats().textAtlasPages, engine::TextAtlas::kMaxPages);
    EXPECT_LT(held, kRows) << "the pages are full; the rest have textures of their own";
    EXPECT_GT(held, static_cast<int>(std::size(kLabels))) << "rows of the screen have places";

    show(1);
    Draw();
    EXPECT_EQ(stats().textAtlasLabels, held) << "the screen just hidden keeps its places a frame";
    for (int i = 0; i < 31; ++i) Draw();
    EXPECT_EQ(stats().textAtlasLabels, held) << "the screen shown took them over";
    EXPECT_EQ(Differing(Frame(), OwnTextureFrame()), 0) << "second screen";

    const long renders = stats().textRenders;
    show(0);
    for (int i = 0; i < 32; ++i) Draw();
    EXPECT_GE(stats().textRenders - renders, held - static_cast<long>(std::size(kLabels)))
        << "labels that gave their places back";
    EXPECT_EQ(Differing(Frame(), OwnTextureFrame()), 0) << "first screen again";
    EXPECT_EQ(stats().textAtlasLabels, held);
    EXPECT_EQ(stats().textAtlasPages, engine::TextAtlas::kMaxPages);
    EXPECT_EQ(ErrorCount(), 0);
}

// The first frame of a program does not wait for an atlas page to be made: its labels keep
// textures of their own and move to the atlas in the frames after, drawn the same throughout.
TEST_F(SdlTextAtlasFromStart, TheFirstFramesLabelsMoveToTheAtlasAfterwards) {
    const RgbaImage expected = OwnTextureFrame();
    EXPECT_EQ(Differing(Frame(), expected), 0);
    EXPECT_EQ(backend->stats().textAtlasPages, 0) << "no page made for the first frame";
    for (int frame = 1; frame < 4; ++frame) EXPECT_EQ(Differing(Frame(), expected), 0) << frame;
    EXPECT_EQ(backend->stats().textAtlasLabels, static_cast<int>(std::size(kLabels)));
}

}  // namespace
