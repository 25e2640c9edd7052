// Writes valid records of each kind as raw streams into the folder given, as fuzzing seeds.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "game/state/Base64.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"
#include "game/state/nrbf/NrbfWriter.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::DataManager;

// Binary mode keeps the bytes as they are; in text mode some platforms would expand each newline
// byte and so alter the record.
void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Turns the record into a graph through its own codec, writes that graph as a stream, and copies
// only the first length() bytes of the writer's buffer.
template <class T>
std::vector<uint8_t> Stream(const T& record) {
    auto buffer = tarvolin::nrbf::Writer::Write(T::Codec::ToGraph(record));
    return {buffer.buffer().begin(), buffer.buffer().begin() + static_cast<long>(buffer.length())};
}

// Begins with a Stored{} record and fills the lists by hand: three zero items, single-entry
// inventories, eight weapon levels and nine achievement steps. With midGame set, some of these are
// then overwritten, so the two seeds differ in list lengths and number sizes.
DataManager::UserData Player(bool midGame) {
    DataManager::UserData d{DataManager::UserData::Stored{}};
    d.items = {BigInteger(), BigInteger(), BigInteger()};
    d.heroBulletInventory = d.heroCostumeInventory = d.heroWeaponInventory =
        d.lastWeaponInventory = {0};
    d.weaponLevels.assign(8, 0);
    d.achievementsStep.assign(9, 0);
    d.achievementsPoint = {1, 1, 1, 0, 0, 0, 0, 0, 0};
    if (midGame) {
        // Thirty digits go past 64 bits, so this number takes several 32-bit words in the stream.
        d.steel = BigInteger(std::string_view("123456789012345678901234567890"));
        d.steelMaxCount = d.steel;
        // The -1 puts a negative number, with its all-ones sign word, among the seeds.
        d.items = {BigInteger(int32_t{12}), BigInteger(int32_t{999999}), BigInteger(int32_t{-1})};
        d.heroBulletInventory = {0, 3, 1, 2, 5};
        d.weaponLevels = {5, 4, 3, 2, 1, 0, 0, 0};
        d.touchCount = BigInteger(int64_t{987654321});
        d.playTime = 600;
        d.rateComplete = true;
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: record_corpus FOLDER\n";
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    Write(folder / "user_fresh.nrbf", Stream(Player(false)));
    Write(folder / "user_midgame.nrbf", Stream(Player(true)));
    DataManager::VersionData version{DataManager::VersionData::Stored{}};
    version._version = "1.0.0";
    version.updateVersions = {"0.9.0", "0.9.5"};
    Write(folder / "version.nrbf", Stream(version));
    DataManager::TutorialData tutorial;
    tutorial._currentTutoNum = 1;
    Write(folder / "tutorial.nrbf", Stream(tutorial));
    // The same tutorial graph as above, now as stored text, so one record is seeded in both forms.
    std::string text =
        tarvolin::RecordText::Encode(DataManager::TutorialData::Codec::ToGraph(tutorial));
    Write(folder / "tutorial.base64", std::vector<uint8_t>(text.begin(), text.end()));
    return 0;
}
