/*
 * Steps a rotation, a sprite animation and the hero's bullets frame by frame and compares them
 * with values worked out by hand. The first two tests run without the play field, on a bare scene
 * and on a plain image. The bullet tests use the play fixture, where the costume written to the
 * record between Build and Play decides which bullets the hero starts with.
 */
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "game/play/RotationLoop.h"
#include "game/play/SpriteFrames.h"

namespace {

TEST(RotationLoop, TurnsByDirectionTimesSpeedEveryFrameWhateverTheFrameTime) {
    engine::Runtime runtime;
    engine::Scene scene(runtime);
    engine::Node& spinner = scene.root().CreateChild("Spinner");
    auto& loop = spinner.AddComponent<tarvolin::RotationLoop>();
    EXPECT_EQ(loop.direction, 1.0f);
    EXPECT_EQ(loop.speed, 10.0f);
    loop.direction = -1;
    const float dts[] = {0.025f, 0.1f, 0.001f};
    float expected = 0;
    for (float dt : dts) {
        scene.Step(dt);
        expected -= 10;
        EXPECT_FLOAT_EQ(spinner.localRotation(), expected);
    }
    // These 37 steps join the 3 above to make 40, and 40 times -10 gives -400, so the angle is
    // kept as it is past a full turn, not wrapped.
    for (int i = 0; i < 37; ++i) scene.Step(0.025f);
    EXPECT_FLOAT_EQ(spinner.localRotation(), -400) << "40 frames at 40 per second: 400 degrees";
}

TEST(SpriteFrames, ShowsEachSpriteForOneIntervalAndWraps) {
    engine::Image image;
    const std::vector<std::string> sprites = {"a", "b", "c"};
    float time = 0;
    int current = 0;
    std::vector<std::string> shown;
    for (int frame = 0; frame < 28; ++frame) {
        // Time and index belong to the caller and carry over between calls. The index moves on
        // before the sprite is written, so from 0 the first sprite shown is b; until then the
        // image is empty and nothing is recorded.
        tarvolin::SpriteFrames::Step(0.025f, 0.1f, sprites, time, current, image);
        if (!image.sprite().empty() && (shown.empty() || shown.back() != image.sprite()))
            shown.push_back(image.sprite());
    }
    // 0.025 × 4 reaches 0.1 on every fourth frame (within float rounding of a frame).
    EXPECT_GE(shown.size(), 6u);
    const std::vector<std::string> cycle = {"b", "c", "a", "b", "c", "a"};
    // 28 frames make 0.7 s, room for seven changes, but rounding may cost one, so the comparison
    // stops at the shorter list.
    for (size_t i = 0; i < std::min(shown.size(), cycle.size()); ++i)
        EXPECT_EQ(shown[i], cycle[i]) << i;
}

class BulletLooks : public PlayTest {};

TEST_F(BulletLooks, AShownBulletAnimatesItsOwnSpritesAndAHiddenOneKeepsItsFrame) {
    // The template store hands out one template per path: a third frame added to it shows up in
    // every copy made afterwards.
    auto& bulletTemplate = templates.Load("HeroBullet/4").RequireComponent<tarvolin::HeroBullet>();
    bulletTemplate.sprites = {"Art/HeroBullet/4_0", "Art/HeroBullet/4_1", "Art/HeroBullet/5_0"};
    bulletTemplate.moveSpeed = 10;  // a long flight to watch
    Build();
    record().heroEquippedBulletCostume = 4;
    Play();
    hero().FireBullet();
    auto& b = hero().bulletList.front()->RequireComponent<tarvolin::HeroBullet>();
    EXPECT_EQ(b.idx, 4);
    std::vector<int> frames;
    for (int i = 0; i < 40; ++i) {
        Frame(0.02f);
        if (frames.empty() || frames.back() != b.currentSprite) frames.push_back(b.currentSprite);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}))
        << "every 0.08 s, 0.8 s in all";
    EXPECT_EQ(b.bulletImage->sprite(), b.sprites[static_cast<size_t>(b.currentSprite)]);
    const int kept = b.currentSprite;
    const float keptTime = b.time;
    b.node().SetActive(false);
    // A second holds about twelve intervals of 0.08 s, four full rounds of three sprites, so a
    // running animation could end on the same index; comparing the time as well catches that.
    Seconds(1);
    EXPECT_EQ(b.currentSprite, kept);
    EXPECT_EQ(b.time, keptTime);
}

TEST_F(BulletLooks, APathOfTwoGroupsMakesThreePointsStartingAtTheMuzzle) {
    Build();
    record().heroEquippedBulletCostume = 2;  // a bullet look with two bends and the sheet
    Play();
    auto& b = hero().bulletList.front()->RequireComponent<tarvolin::HeroBullet>();
    ASSERT_EQ(b.path.size(), 3u);
    EXPECT_EQ(b.movePos.size(), 4u);
    record().heroEquippedBulletCostume = 0;
    controller->RefreshHeroBulletCostume(0);
    auto& one = hero().bulletList.front()->RequireComponent<tarvolin::HeroBullet>();
    ASSERT_EQ(one.path.size(), 2u);
    EXPECT_EQ(one.movePos.size(), 3u);
    const engine::Vec3 muzzle = hero().node().Find("BulletPos").WorldPosition();
    EXPECT_EQ(one.movePos[0], (engine::Vec3{muzzle.x, muzzle.y, 0}));
    hero().FireBullet();
    // Point 0 is the muzzle, so path group i bounds point i + 1. Markers 0 and 1 limit x, markers
    // 2 and 3 limit y; min and max are used so that neither pair needs an order.
    for (size_t i = 0; i < one.path.size(); ++i) {
        const auto box = tarvolin::PointGroup::Read(*one.path[i]);
        EXPECT_GE(one.movePos[i + 1].x, std::min(box.markers[0].x, box.markers[1].x));
        EXPECT_LE(one.movePos[i + 1].x, std::max(box.markers[0].x, box.markers[1].x));
        EXPECT_GE(one.movePos[i + 1].y, std::min(box.markers[2].y, box.markers[3].y));
        EXPECT_LE(one.movePos[i + 1].y, std::max(box.markers[2].y, box.markers[3].y));
    }
    Land();
    EXPECT_EQ(one.bulletTrans->WorldPosition(), one.startPos);
}

}  // namespace
