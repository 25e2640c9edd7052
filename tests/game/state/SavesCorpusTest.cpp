/*
 * Guards the stored record format against changes that would break existing saves. For every
 * listed save it opens the JSON export, takes the text of three records, decodes each into its
 * data type, compares chosen fields with the table, then encodes the result again and demands the
 * same text. The path is text to graph to object and back, so a loss in either direction shows up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/state/DataManager.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

namespace {

using DataManager = tarvolin::DataManager;
using tarvolin::RecordText;

// Stored records exported by tarvolin-records from real runs (see tests/saves/README.md): each
// must still read to the values it was made with and be written back to the very same text.
struct Save {
    const char* file;
    // Steel and touches are compared as decimal text because they can outgrow 64 bits: the
    // toplevels save holds 39 digits of steel.
    const char* steel;
    const char* touchCount;
    std::size_t weapons, bulletLooks, achievements;
    std::uint64_t playTime;
    const char* version;
    int32_t tutorial;
};

// A missing key makes at() throw, so an incomplete export fails the test instead of comparing
// empty text.
std::string StoredText(const nlohmann::json& file, const char* key) {
    return file.at("values").at(key).get<std::string>();
}

template <class T>
std::string RoundTrip(const std::string& text) {
    // Read from the inside out: text to graph, graph to object, object to graph, graph to text. A
    // field the codec drops or reorders changes the result.
    return RecordText::Encode(T::Codec::ToGraph(T::Codec::FromGraph(RecordText::Decode(text))));
}

TEST(SavesCorpus, EveryStoredRecordReadsItsValuesAndWritesBackByteForByte) {
    // The toplevels play time is the largest unsigned 64-bit value, so a signed or narrower step
    // on the way would change it. The older save has shorter lists, which must be kept at their
    // stored length.
    const Save saves[] = {
        {"fresh", "0", "0", 8, 1, 9, 0, "1.0.0", 0},
        {"midgame", "12970", "1182", 8, 3, 9, 2, "1.0.0", 1},
        {"toplevels", "123456789012345678901234567890123456789", "98765432109876543210", 8, 1, 9,
         18446744073709551615ull, "1.0.0", 1},
        {"longestlists", "12970", "1182", 8, 25, 9, 2, "1.0.0", 1},
        {"older", "12970", "1182", 5, 1, 7, 2, "0.9.8", 1},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.file);
        std::ifstream in(std::string(TARVOLIN_SOURCE_DIR "/tests/saves/") + save.file + ".json");
        // A file that cannot be opened ends the whole test here, so the saves after it are not
        // read.
        ASSERT_TRUE(in) << "missing";
        const auto file = nlohmann::json::parse(in);
        ASSERT_EQ(file.at("tarvolin-store"), 1);

        const std::string userText = StoredText(file, "UserData");
        const auto user = DataManager::UserData::Codec::FromGraph(RecordText::Decode(userText));
        EXPECT_EQ(user.steel.ToString(), save.steel);
        EXPECT_EQ(user.touchCount.ToString(), save.touchCount);
        EXPECT_EQ(user.weaponLevels.size(), save.weapons);
        EXPECT_EQ(user.heroBulletInventory.size(), save.bulletLooks);
        EXPECT_EQ(user.achievementsStep.size(), save.achievements);
        EXPECT_EQ(user.playTime, save.playTime);
        EXPECT_EQ(RoundTrip<DataManager::UserData>(userText), userText);

        const std::string versionText = StoredText(file, "VersionData");
        EXPECT_EQ(
            DataManager::VersionData::Codec::FromGraph(RecordText::Decode(versionText))._version,
            save.version);
        EXPECT_EQ(RoundTrip<DataManager::VersionData>(versionText), versionText);

        const std::string tutorialText = StoredText(file, "TutorialData");
        EXPECT_EQ(DataManager::TutorialData::Codec::FromGraph(RecordText::Decode(tutorialText))
                      ._currentTutoNum,
                  save.tutorial);
        EXPECT_EQ(RoundTrip<DataManager::TutorialData>(tutorialText), tutorialText);
    }
}

}  // namespace
