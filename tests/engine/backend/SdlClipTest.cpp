#include <gtest/gtest.h>

#include "SdlTestSupport.h"

using engine::Rgba;
using engine::RgbaImage;

namespace {

struct SdlClipTest : SdlFixture, ::testing::WithParamInterface<engine::SdlBackend::Drawing> {
    void SetUp() override {
        drawing = GetParam();
        SdlFixture::SetUp();
    }
};

// A canvas point (origin lower left, y up) to its pixel in the canvas picture.
Rgba CanvasPixel(const RgbaImage& image, float x, float y) {
    const float scale = image.width / 720.0f;
    return image.At(static_cast<int>(x * scale), static_cast<int>((1280 - y) * scale));
}

TEST_P(SdlClipTest, AMaskCutsItsSubtreeToItsRectangleInTheLetterboxedCanvas) {
    f.Add(R"({"name": "MainCamera", "components": [{"type": "Camera", "background": "#FFFFFF"}]})");
    // The mask spans canvas x 260 to 460 and y 540 to 740; the red bar under it is wider, the
    // turned box (drawn as triangles) reaches past its top, and the inner mask keeps only the
    // right half of the green box. The blue box comes after the mask and is not clipped.
    f.Add(
        R"({"name": "Mask", "size": [200, 200], "components": [{"type": "RectMask"}], "children": [
        {"name": "Bar", "size": [400, 40], "components": [{"type": "Image", "color": "#FF0000"}]},
        {"name": "Turned", "position": [0, 80], "rotation": 45, "size": [60, 60],
         "components": [{"type": "Image", "color": "#FF0000"}]},
        {"name": "Inner", "position": [50, -60], "size": [100, 60], "components": [{"type": "RectMask"}],
         "children": [{"name": "Green", "position": [-50, 0], "size": [100, 60],
                       "components": [{"type": "Image", "color": "#00FF00"}]}]}]})");
    f.Add(R"({"name": "After", "position": [-150, 0], "size": [40, 40],
        "components": [{"type": "Image", "color": "#0000FF"}]})");
    struct Probe {
        const char* what;
        float x, y;  // canvas
        Rgba expected;
    } probes[] = {
        {"bar inside the mask", 440, 640, kRed},
        {"bar past the mask's right side", 490, 640, kWhite},
        {"bar past the mask's left side", 240, 640, kWhite},
        {"turned box inside", 360, 720, kRed},
        {"turned box past the mask's top", 360, 755, kWhite},
        {"green box inside both masks", 385, 580, kGreen},
        {"green box outside the inner mask", 330, 580, kWhite},
        {"a box after the mask", 210, 640, kBlue},
    };
    // The second window has bars left and right: the clip must follow the canvas into it.
    for (auto window : {engine::Vec2{360, 640}, engine::Vec2{440, 640}}) {
        backend->SetWindowSize(static_cast<int>(window.x), static_cast<int>(window.y));
        const RgbaImage image = Frame();
        ASSERT_EQ(image.width, 360);
        for (const auto& p : probes) {
            const Rgba got = CanvasPixel(image, p.x, p.y);
            EXPECT_TRUE(Near(got, p.expected))
                << p.what << " in a " << window.x << " wide window: got " << int(got.r) << ","
                << int(got.g) << "," << int(got.b);
        }
    }
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachWay, SdlClipTest,
                         ::testing::Values(engine::SdlBackend::Drawing::Immediate,
                                           engine::SdlBackend::Drawing::Batched));

}  // namespace
