/*
 * Runs a timed overlay on frame time and reports through a stored callback whether it ran to the
 * end or was skipped. Show stores the callback and Open resets the clock; Tick then redraws until
 * the time is up. Tick and Skip both finish through End, which closes the view before it calls
 * back. The root node's active flag doubles as the running state, so ticks and skips after closing
 * are ignored.
 */
#include "game/services/VideoStandIn.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/widgets/EscapeChecker.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {
namespace {
constexpr float kSpinDegreesPerSecond = -90;  // clockwise
constexpr float kPulsePerSecond = 1.5f;
constexpr float kPulseScale = 0.05f;
}  // namespace

VideoStandIn::VideoStandIn(engine::Node& rootObj) : ViewRoot(rootObj) {
    engine::Node& root = rootTrans();
    countdown_ = &root.Find({"Countdown", "TextCountdown"}).RequireComponent<engine::Text>();
    progress_ = &root.Find({"Progress", "ImageProgressFill"}).RequireComponent<engine::Image>();
    spinner_ = &root.Find({"VideoFrame", "ImageRays"});
    picture_ = &root.Find({"VideoFrame", "ImagePicture"});
    root.Find("ButtonSkip")
        .RequireComponent<UIButton>()
        .onClick()
        .AddListener(Callback::Of<&VideoStandIn::Skip>(this));
}

void VideoStandIn::Show(Answer answer) {
    answer_ = std::move(answer);
    Open();
}

void VideoStandIn::Open() {
    if (showing()) return;
    elapsed_ = 0;
    // Drawn before the node is activated, so the picture of an earlier run's end never shows.
    Draw();
    rootObj().SetActive(true);
    EscapeChecker::instance().AddEscapeAction(Callback::Of<&VideoStandIn::Skip>(this));
}

void VideoStandIn::Close() {
    rootObj().SetActive(false);
    EscapeChecker::instance().RemoveEscapeAction(Callback::Of<&VideoStandIn::Skip>(this));
}

void VideoStandIn::Tick(float dt) {
    if (!showing()) return;
    elapsed_ += dt;
    if (elapsed_ >= kSeconds) {
        End(PluginManager::ShowResult::Finished);
        return;
    }
    Draw();
}

void VideoStandIn::Skip() {
    if (showing()) End(PluginManager::ShowResult::Skipped);
}

void VideoStandIn::End(PluginManager::ShowResult result) {
    Close();
    // Taken first, so an answer that shows another video gets a fresh one.
    Answer answer = std::exchange(answer_, {});
    if (answer) answer(result);
}

void VideoStandIn::Draw() {
    const float left = std::max(0.0f, kSeconds - elapsed_);
    // Rounding up shows 5 with 4.5 seconds left, and keeps 1 on screen until the time runs out.
    countdown_->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    progress_->SetFillAmount(elapsed_ / kSeconds);
    // Keeps the angle within one turn: at 4.5 seconds, -405 degrees becomes -45.
    spinner_->SetLocalRotation(std::fmod(elapsed_ * kSpinDegreesPerSecond, 360.0f));
    // The scale swings between 0.95 and 1.05, one and a half times a second.
    const float pulse = 1 + kPulseScale * std::sin(elapsed_ * kPulsePerSecond * 2 * 3.14159265f);
    picture_->SetLocalScale({pulse, pulse, 1});
}

}  // namespace tarvolin
