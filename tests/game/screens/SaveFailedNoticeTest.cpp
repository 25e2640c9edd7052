#include <gtest/gtest.h>

#include "game/core/BigInteger.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"
#include "support/GameHarness.h"

namespace {

using tarvolintest::GameHarness;

// A player must see that progress is not being kept, and see it go once saving works again.
TEST(SaveFailedNotice, ShowsWhileSavesFailAndGoesWhenOneWorksAgain) {
    GameHarness game;
    game.Boot();
    game.Seconds(1);
    engine::Node& notice = game.canvas().Find({"GameView", "ImageSaveFailed"});
    EXPECT_FALSE(notice.activeSelf());

    auto& record = tarvolin::DataManager::instance().userData();
    game.preferences().FailWrites(true, "disk full");
    record.AddSteel(tarvolin::BigInteger(int32_t{5}), true);
    EXPECT_TRUE(notice.activeSelf());
    record.AddSteel(tarvolin::BigInteger(int32_t{5}), true);
    EXPECT_TRUE(notice.activeSelf()) << "still failing";

    game.preferences().FailWrites(false);
    record.AddSteel(tarvolin::BigInteger(int32_t{5}), true);
    EXPECT_FALSE(notice.activeSelf());
}

}  // namespace
