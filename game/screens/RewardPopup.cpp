/*
 * Fills an overlay with a subject and a signed amount; the two texts are looked up once at
 * construction and rewritten on each opening.
 */
#include "game/screens/RewardPopup.h"

#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/sound/SoundPlayer.h"

namespace tarvolin {

RewardPopup::RewardPopup(engine::Node& obj) : OverlayView(obj) {
    subject_ = &rootTrans().Find("TextSubject").RequireComponent<engine::Text>();
    reward_ = &rootTrans().Find("TextReward").RequireComponent<engine::Text>();
}

void RewardPopup::Open(const std::string& subject, int32_t reward) {
    SoundPlayer& sound = SoundPlayer::instance();
    // Played before the already-open check in the base, so a second reward sounds too.
    sound.PlaySound(sound.conglaturaton, 1.0f);
    OverlayView::Open();  // opened again while shown, it only changes its texts
    subject_->SetText(subject);
    reward_->SetText("+" + std::to_string(reward));
}

}  // namespace tarvolin
