/*
 * Checks how command-line options are parsed and where the game looks for its assets. The option
 * tests pass argument lists straight to ParseGameOptions and look at the returned fields or at the
 * text of the exception. The asset tests lay out folders under a temporary root, then compare the
 * list from FindAssetRoots, order included, with the one expected for that layout.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/AssetRoots.h"
#include "game/GameApp.h"
#include "support/TempFolder.h"

namespace {

using tarvolin::ParseGameOptions;

// Every refusal names what is wrong; the program turns it into exit status 2.
TEST(GameOptions, OutOfRangeAndNonFiniteValuesAreRefusedWithAReason) {
    // says is a fragment looked for anywhere in the message, so the wording around it can change
    // without breaking the case.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--taps-per-second", "inf"}, "from 0 to 1000"},
        {{"--taps-per-second", "nan"}, "from 0 to 1000"},
        {{"--taps-per-second", "1e9"}, "from 0 to 1000"},
        {{"--taps-per-second", "1000.5"}, "from 0 to 1000"},
        {{"--taps-per-second", "-1"}, "from 0 to 1000"},
        {{"--taps-per-second", "fast"}, "needs a number"},
        {{"--frames", "99999999999999999999"}, "out of range"},
        {{"--seed", "999999999999999999999999"}, "out of range"},
        {{"--frames", "12x"}, "needs a number"},
        {{"--frames", "0"}, "positive"},
        {{"--frames", "-1"}, "positive"},
    };
    for (const Case& c : cases) {
        try {
            // Reaching the line after this call means that nothing was thrown. An exception of
            // another type is not caught below and fails the test as well.
            ParseGameOptions(c.args);
            ADD_FAILURE() << c.args[0] << " " << c.args[1] << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
                << c.args[1] << ": " << e.what();
        }
    }
}

// Both ends of the range belong to it: 1000 passes here while 1000.5 is refused above.
TEST(GameOptions, TheRangeEndsAreAccepted) {
    EXPECT_EQ(ParseGameOptions({"--taps-per-second", "0"}).tapsPerSecond, 0.f);
    EXPECT_EQ(ParseGameOptions({"--taps-per-second", "1000"}).tapsPerSecond, 1000.f);
    // The limit follows the platform's long, so the test holds whether long has 32 or 64 bits.
    constexpr long kMostFrames = std::numeric_limits<long>::max();
    EXPECT_EQ(ParseGameOptions({"--frames", std::to_string(kMostFrames)}).frames, kMostFrames);
}

// Each test its own folder: ctest runs the tests of this file side by side.
class AssetRootsTest : public ::testing::Test {
protected:
    // Must stay declared before root_, which is bound to this folder's path when the fixture is
    // built.
    TempFolder folder_;
    const std::filesystem::path& root_ = folder_.path();
};

TEST_F(AssetRootsTest, AnInstalledGameUsesTheShareFolderBesideItsBinFolder) {
    std::filesystem::create_directories(root_ / "share" / "tarvolin" / "CSV");
    std::filesystem::create_directories(root_ / "bin");
    const auto roots = tarvolin::FindAssetRoots(root_ / "bin");
    ASSERT_EQ(roots.size(), 1u);
    // Paths compare by their text, so the expected one is normalised to hold no "." or ".." steps.
    EXPECT_EQ(roots[0], (root_ / "share" / "tarvolin").lexically_normal());
}

// An assets folder directly inside the given folder marks this case. The configured source assets
// come first in the list and the generated ones second.
TEST_F(AssetRootsTest, ABuildFolderAddsItsGeneratedAssetsToTheSourceTreesOwn) {
    std::filesystem::create_directories(root_ / "assets" / "Sounds");
    const auto roots = tarvolin::FindAssetRoots(root_);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], std::filesystem::path(TARVOLIN_ASSET_DIR));
    EXPECT_EQ(roots[1], root_ / "assets");
}

// The root is left empty here, so neither of the two layouts above matches.
TEST_F(AssetRootsTest, AnyOtherPlaceFallsBackToTheConfiguredFolders) {
    const auto roots = tarvolin::FindAssetRoots(root_);
    const std::vector<std::filesystem::path> configured = {TARVOLIN_ASSET_DIR,
                                                           TARVOLIN_GENERATED_ASSET_DIR};
    EXPECT_EQ(roots, configured);
    EXPECT_EQ(ParseGameOptions({"--assets", "/x"}).assetRoots,
              std::vector<std::filesystem::path>{"/x"})
        << "--assets replaces the search";
}

}  // namespace
