#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "support/TopLevels.h"

namespace {

using tarvolin::GameData;

// A thick stream of hits (fast taps, every support weapon, the speed and power items) kept up
// for seconds: every frame, the floating numbers that have come out of their hit are measured
// with the headless renderer's text rule, and no two may cover much of each other or leave the
// field.
class FloatingNumberSpacing : public PlayTest {
protected:
    struct Box {
        float left, bottom, right, top;
        float Area() const { return (right - left) * (top - bottom); }
    };
    struct Shown {
        std::string text;
        Box box;
    };

    void PlayAtTop() {
        Build();
        UserData& r = record();
        tarvolintest::RaiseToTopLevels(r);
        Play();
        controller->itemProbaility = 0;
        controller->UseItem(1);
        controller->UseItem(2);
    }

    // The label's drawn line, centred in its rectangle, carried to the field by its world matrix.
    Box Measure(const engine::Text& text) {
        const engine::Vec2 size =
            renderer.MeasureText(text.text(), text.fontSize(), text.bold(), 0);
        const engine::RectLayout& rect = text.node().rect();
        const engine::Vec2 centre{(0.5f - rect.pivot.x) * rect.size.x,
                                  (0.5f - rect.pivot.y) * rect.size.y};
        const engine::Affine2 world = text.node().WorldMatrix();
        const engine::Vec2 a = world.Apply({centre.x - size.x / 2, centre.y - size.y / 2});
        const engine::Vec2 b = world.Apply({centre.x + size.x / 2, centre.y + size.y / 2});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    static float Shared(const Box& p, const Box& q) {
        const float w = std::min(p.right, q.right) - std::max(p.left, q.left);
        const float h = std::min(p.top, q.top) - std::max(p.bottom, q.bottom);
        return w > 0 && h > 0 ? w * h : 0;
    }

    // The numbers in the air this frame that have had `settle` seconds to leave their hit.
    std::vector<Shown> Settled(float settle) {
        std::vector<Shown> settled;
        std::map<const engine::Node*, Seen> still;
        engine::Node& effects = playView->Find("EffectRoot");
        for (size_t i = 0; i < effects.ChildCount(); ++i) {
            engine::Node& n = *effects.Child(i);
            const auto* text = n.GetComponent<engine::Text>();
            if (!text || !n.activeSelf()) continue;
            // A pooled text can land and fly again between two frames: a new flight shows
            // another number or starts smaller than the last frame showed it.
            const auto seen = age_.find(&n);
            const bool same = seen != age_.end() && seen->second.text == text->text() &&
                              n.localScale().x >= seen->second.scale;
            const int frames = same ? seen->second.frames + 1 : 0;
            still[&n] = {frames, text->text(), n.localScale().x};
            if (static_cast<float>(frames) * kFrame >= settle)
                settled.push_back({text->text(), Measure(*text)});
        }
        age_ = std::move(still);
        return settled;
    }

    struct Tally {
        size_t frames = 0, pairs = 0, piled = 0, outside = 0, mostInAir = 0;
        std::string worst;
        float worstShare = 0;
    };

    // Taps as fast as the panel takes them for `seconds`, measuring every frame after the first.
    Tally Stream(double seconds, float settle, float allowedShare) {
        Tally tally;
        for (double t = 0; t < seconds; t += kFrame) {
            Tap();
            Frame();
            if (t < 1) continue;  // the stream builds up
            const std::vector<Shown> shown = Settled(settle);
            ++tally.frames;
            tally.mostInAir = std::max(tally.mostInAir, shown.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                const Box& p = shown[i].box;
                if (p.left < -360 || p.right > 360) ++tally.outside;
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const Box& q = shown[j].box;
                    ++tally.pairs;
                    const float share = Shared(p, q) / std::min(p.Area(), q.Area());
                    if (share > allowedShare) ++tally.piled;
                    if (share > tally.worstShare) {
                        tally.worstShare = share;
                        std::ostringstream what;
                        what << '"' << shown[i].text << "\" and \"" << shown[j].text << '"';
                        tally.worst = what.str();
                    }
                }
            }
        }
        return tally;
    }

    struct Seen {
        int frames = 0;
        std::string text;
        float scale = 0;
    };
    engine::RecordingRenderer renderer;
    std::map<const engine::Node*, Seen> age_;
};

// A number needs this long to grow out from under the ones that left the same hit just before.
constexpr float kSettle = tarvolin::PlayController::kNumberSettle;
// Two numbers may share an outline and a corner, never a fifth of the smaller one.
constexpr float kAllowedShare = 0.2f;

TEST_F(FloatingNumberSpacing, AtTheTopLevelsTheThickestStreamStaysApartAndOnTheField) {
    PlayAtTop();
    const Tally tally = Stream(6, kSettle, kAllowedShare);
    EXPECT_GT(tally.mostInAir, 20u) << "the stream is thick";
    EXPECT_EQ(tally.piled, 0u) << "of " << tally.pairs << " pairs over " << tally.frames
                               << " frames; worst " << tally.worst << " share " << tally.worstShare;
    EXPECT_EQ(tally.outside, 0u);
}

TEST_F(FloatingNumberSpacing, AtLevelZeroFastTapsNeverRunTwoNumbersTogether) {
    Play();
    controller->itemProbaility = 0;
    const Tally tally = Stream(6, kSettle, kAllowedShare);
    EXPECT_GE(tally.mostInAir, 8u) << "a tap every 0.075 s keeps a dozen in the air";
    EXPECT_EQ(tally.piled, 0u) << "of " << tally.pairs << " pairs; worst " << tally.worst
                               << " share " << tally.worstShare;
    EXPECT_EQ(tally.outside, 0u);
}

TEST_F(FloatingNumberSpacing, TheLongestNumbersStayOnTheFieldFromEitherEdge) {
    Play();
    struct Case {
        int digits;
        float x;
        bool lastWeapon;  // drawn half as large again
    } cases[] = {{1, 0, false},    {8, 340, false},  {16, -340, false},
                 {30, 340, false}, {30, -340, true}, {30, 0, true}};
    for (const Case& c : cases) {
        const tarvolin::BigInteger power(std::string(static_cast<size_t>(c.digits), '9'));
        if (c.lastWeapon)
            controller->LastWeaponDamageEffect(power, {c.x, 0, 0});
        else
            controller->OnBulletExplosionEffect({c.x, 0, 0}, power);
        float widest = 0;
        for (int frame = 0; frame < 70; ++frame) {
            Frame();
            for (const Shown& shown : Settled(kSettle)) {
                widest = std::max(widest, shown.box.right - shown.box.left);
                EXPECT_GE(shown.box.left, -360) << c.digits << " digits from x " << c.x;
                EXPECT_LE(shown.box.right, 360) << c.digits << " digits from x " << c.x;
            }
        }
        EXPECT_GT(widest, 0) << c.digits << " digits: the number was seen";
        Seconds(1.5);  // the field is empty again
    }
}

}  // namespace
