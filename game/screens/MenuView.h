#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "game/screens/OverlayView.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace tarvolin {

// The menu over the game: the sound switch, one-time rewards for rating and sharing shown in the
// menu's own reward popup, the games service's lists, the maker's store pages and quitting. It
// is built at start-up and applies the stored sound switch before any screen is shown.
class MenuView : public OverlayView {
public:
    // The game's page in the store, opened to rate the game; its web form is what sharing sends.
    static constexpr std::string_view kRateLink =
        "https://store.quillet.example/apps/tarvolin?review=1";
    static constexpr std::string_view kShareLink = "https://store.quillet.example/apps/tarvolin";
    // The maker's page in the store and the store page of the maker's other game.
    static constexpr std::string_view kQuilletLink =
        "https://store.quillet.example/developer/quillet";
    static constexpr std::string_view kVantorLink = "https://store.quillet.example/apps/vantor";

    // Rating and sharing each pay green items once in the record's life.
    static constexpr int32_t kRewardItem = 2;
    static constexpr int32_t kRateReward = 3;
    static constexpr int32_t kShareReward = 2;

    explicit MenuView(engine::Node& rootObj);

    void SetListener();
    void RefreshAll();
    void SoundRefresh();
    void Open() override;
    void Close() override;

    void OnClose();
    void OnSound();
    void OnRate();
    void OnShare();
    void OnAchivementes();
    void OnLeaderboard();
    void OnQuillet();
    void OnVantor();
    void OnExit();
    void OnRewardPopupOpen(int32_t greenCount);
    void OnRewardPopupClose();

    // How links are opened: the platform's opener unless replaced (tests replace it).
    using LinkOpener = std::function<void(std::string_view url)>;
    void SetLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

private:
    void OpenLink(std::string_view url);
    // The rate and share buttons promise their items only while they are still to be paid.
    void RewardNotesRefresh();

    engine::Node* rewardPopup_ = nullptr;
    engine::Node* shareMessage_ = nullptr;
    engine::Text* soundLabel_ = nullptr;
    engine::Image* soundIcon_ = nullptr;
    engine::Node* rateNoteItem_ = nullptr;
    engine::Node* shareNoteItem_ = nullptr;
    engine::Text* rateNote_ = nullptr;
    std::array<engine::Text*, 3> rewardCounts_{};  // items 0, 1, 2: "TextItem_r", "_b", "_g"
    LinkOpener openLink_;
};

}  // namespace tarvolin
