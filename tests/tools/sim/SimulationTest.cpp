#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <set>
#include <sstream>

#include "BalanceCheck.h"
#include "Report.h"
#include "Simulation.h"
#include "game/data/GameData.h"
#include "game/screens/GameView.h"
#include "game/screens/ViewManager.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"
#include "support/TempFolder.h"

namespace {

using namespace tarvolin::sim;

// Takes minutes and passes seconds on, so Play(kind, 7, 10) simulates 600 seconds. No progress
// callback is given.
SimulationResult Play(PlayerKind kind, std::uint64_t seed, double minutes) {
    return Simulate({.kind = kind, .seed = seed, .seconds = minutes * 60, .progress = {}});
}

// Adds up the levels in the last sample, which makes it the number of levels owned at the end of
// the run. The result needs at least one sample.
int LevelsBought(const SimulationResult& r) {
    const std::vector<int32_t>& last = r.samples.back().levels;
    return std::accumulate(last.begin(), last.end(), 0);
}

// Ten minutes of each kind of player, played once for all the cases below.
class TenMinutes : public ::testing::Test {
protected:
    // Playing the games is the costly part, so it is done once for the suite; each style is played
    // with seed 7.
    static void SetUpTestSuite() {
        for (const PlayerStyle& s : PlayerStyles()) runs_.push_back(Play(s.kind, 7, 10));
    }
    static const SimulationResult& Of(PlayerKind kind) {
        // The result is used without a check that it was found, so the kind has to be one that
        // PlayerStyles lists.
        return *std::find_if(runs_.begin(), runs_.end(),
                             [&](const auto& r) { return r.kind == kind; });
    }
    static inline std::vector<SimulationResult> runs_;
};

TEST_F(TenMinutes, EveryPurchaseIsInTheRecordAndTheSteelAddsUp) {
    for (const SimulationResult& r : runs_) {
        SCOPED_TRACE(std::string(StyleOf(r.kind).name));
        ASSERT_EQ(r.samples.size(), 11u) << "a sample at 0 and after each minute";
        // The list of things reached mixes purchases with achievements. An achievement adds no
        // level, so it is left out before the count is held against the levels.
        const auto purchases = std::count_if(r.reached.begin(), r.reached.end(), [](const auto& e) {
            return e.line.rfind("Achievement", 0) != 0;
        });
        EXPECT_GT(purchases, 5);
        EXPECT_EQ(purchases, LevelsBought(r)) << "one level in the record for each purchase seen";
        for (size_t i = 1; i < r.samples.size(); ++i) {
            EXPECT_GE(r.samples[i].steelEarned, r.samples[i - 1].steelEarned);
            // Spending lowers the steel in hand but not the total earned, so the total can be
            // equal to it or above it.
            EXPECT_GE(r.samples[i].steelEarned, r.samples[i].steel);
            EXPECT_GE(r.samples[i].powerPerSecond, r.samples[i - 1].powerPerSecond)
                << "levels never go down";
        }
    }
}

TEST_F(TenMinutes, EachKindSpendsAsItsStyleSays) {
    for (const Shopper::Reached& e : Of(PlayerKind::Idler).reached)
        EXPECT_TRUE(e.line.rfind("Weapon", 0) == 0 || e.line.rfind("Achievement", 0) == 0)
            << e.line;
    // The collector has one of every look line before its first support weapon; the tapper
    // buys a weapon as soon as it pays better.
    auto firstWeaponAfterAllLooks = [](const SimulationResult& r) {
        std::set<std::string> looks;
        for (const Shopper::Reached& e : r.reached) {
            if (e.line.rfind("Weapon", 0) == 0) return looks.size() == 5;
            if (e.line.rfind("Achievement", 0) != 0) looks.insert(e.line);
        }
        return false;
    };
    EXPECT_TRUE(firstWeaponAfterAllLooks(Of(PlayerKind::Collector)));
    EXPECT_FALSE(firstWeaponAfterAllLooks(Of(PlayerKind::Tapper)));
    EXPECT_EQ(Of(PlayerKind::Tapper).reached.front().line, "HeroBullet")
        << "40 steel after four taps";
}

TEST_F(TenMinutes, TheSameSeedPlaysTheSameAndTheCsvReadsBack) {
    const SimulationResult again = Play(PlayerKind::Tapper, 7, 10);
    const SimulationResult& first = Of(PlayerKind::Tapper);
    EXPECT_EQ(again.SamplesCsv(true), first.SamplesCsv(true));
    EXPECT_EQ(again.ReachedCsv(true), first.ReachedCsv(true));
    // Reading the CSV back and writing it again must give the same text, which shows that no
    // column is lost or rounded on the way.
    const SimulationResult read =
        SimulationResult::FromCsv(first.SamplesCsv(true), first.ReachedCsv(true));
    EXPECT_EQ(read.SamplesCsv(true), first.SamplesCsv(true));
    EXPECT_EQ(read.ReachedCsv(true), first.ReachedCsv(true));
    EXPECT_NE(Play(PlayerKind::Tapper, 8, 10).SamplesCsv(false), first.SamplesCsv(false))
        << "another seed draws other criticals and drops";
}

// Every kind plays with automatic item use on, as players do: it is switched on once the guide
// has handed over the game screen, stays on, and the items it spends reach the item-use
// achievements, which then appear among what was reached.
TEST(SimPlayerTest, EveryKindSpendsItsItemsAndReachesTheItemAchievements) {
    for (const PlayerStyle& s : PlayerStyles()) {
        SCOPED_TRACE(std::string(s.name));
        Simulation simulation(s.kind, 5);
        simulation.Advance(2 * 60 * 60);
        // The game loads its tables as it starts, so they are read once it has.
        std::vector<std::string> itemAchievements;
        for (size_t i = 0; i < tarvolin::GameData::achievementsList.size(); ++i)
            if (tarvolin::GameData::achievementsList[i].subject.find("아이템 사용") !=
                std::string::npos)
                itemAchievements.push_back("Achievement" + std::to_string(i));
        ASSERT_EQ(itemAchievements.size(), 3u) << "one for each kind of item";
        const tarvolin::GameView& game = *tarvolin::ViewManager::instance().gameView;
        EXPECT_TRUE(game.autoUseItem);
        const auto& user = tarvolin::DataManager::instance().userData();
        EXPECT_GT(user.itemUseCount, tarvolin::BigInteger(20));
        const SimulationResult r = simulation.Result();
        for (const std::string& name : itemAchievements)
            EXPECT_TRUE(std::any_of(r.reached.begin(), r.reached.end(),
                                    [&](const Shopper::Reached& e) { return e.line == name; }))
                << name << " has no step within two hours";
    }
}

TEST(SimCsvTest, TimesAreWrittenToTheMillisecond) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0"},        {44.00000066, "44"},   {5.0250000000000004, "5.025"},
                 {59.9996, "60"}, {3723.1004, "3723.1"}, {-0.0001, "0"}};
    for (const auto& c : cases) EXPECT_EQ(SecondsText(c.seconds), c.text) << c.seconds;
}

// Makes a result without playing, with no samples: just the player, the seed, the line names and
// the moments at which levels were reached.
SimulationResult Reaching(std::uint64_t seed, std::vector<Shopper::Reached> reached) {
    SimulationResult r;
    r.kind = PlayerKind::Idler;
    r.seed = seed;
    r.seconds = 3600;
    r.lineNames = {"Weapon0", "Weapon1"};
    r.reached = std::move(reached);
    return r;
}

TEST(ReportTest, TimesAreMediansOverTheSeedsThatGotThere) {
    // Each entry is a line, a level and a time in seconds. Seed 1 reaches level 5 of Weapon0 at
    // 100 and again at 2000; with the later one ignored, the times are 100, 300 and 200, whose
    // median is 200.
    const Report report(
        {Reaching(1, {{"Weapon0", 5, 100}, {"Weapon1", 5, 900}, {"Weapon0", 5, 2000}}),
         Reaching(2, {{"Weapon0", 5, 300}}), Reaching(3, {{"Weapon0", 5, 200}})});
    EXPECT_EQ(report.TimeTo(PlayerKind::Idler, "Weapon0", 5), 200.0)
        << "the first time only, median of three";
    // A seed that did not get there is left out of the times but shows in this count, which is
    // what the star in the table tells the reader.
    EXPECT_EQ(report.SeedsReaching(PlayerKind::Idler, "Weapon1", 5), 1);
    EXPECT_FALSE(report.TimeTo(PlayerKind::Idler, "Weapon1", 6).has_value());
    EXPECT_EQ(report.FifthLevelsCsv(), "player,line,seconds\nidler,Weapon0,200\n")
        << "a line only one seed of three reached has no median fifth level";
    const std::string table = report.Table();
    const size_t row = table.find("  Weapon1 ");
    ASSERT_NE(row, std::string::npos) << table;
    // The row is split at white space, so the single cell "15m 00s*", made from 900 seconds,
    // arrives as two words.
    std::istringstream cells(table.substr(row, table.find('\n', row) - row));
    std::vector<std::string> words{std::istream_iterator<std::string>(cells), {}};
    EXPECT_EQ(words, (std::vector<std::string>{"Weapon1", "-", "-", "-", "15m", "00s*", "-", "-",
                                               "-", "-"}))
        << "levels 1 2 3 5 10 20 30 50; '*' as not every seed got there";
}

TEST(BalanceCheckTest, AMovedOrMissingFifthLevelIsNamed) {
    const Report report({Reaching(1, {{"Weapon0", 5, 1000}, {"Weapon1", 5, 2000}})});
    TempFolder folder;
    const auto readme = folder / "README.md";
    std::ofstream(readme) << "# Tables\n";
    BalanceCheck::Write(readme, report);
    EXPECT_TRUE(BalanceCheck::Compare(readme, report).empty());
    BalanceCheck::Write(readme, report);  // the block is replaced, not repeated
    // The saved times are 1000 and 2000 seconds. 1099 is 9.9 % late and 1801 is just under 10 %
    // early, so both pass; 1101 is 10.1 % late and is reported. A line that is missing now, or is
    // new, is a problem whatever its time.
    const struct {
        std::vector<Shopper::Reached> now;
        const char* problem;
    } cases[] = {
        {{{"Weapon0", 5, 1099}, {"Weapon1", 5, 1801}}, nullptr},
        {{{"Weapon0", 5, 1101}, {"Weapon1", 5, 2000}},
         "idler,Weapon0: level 5 at 18m 21s, the report says 16m 40s"},
        {{{"Weapon0", 5, 1000}},
         "idler,Weapon1: reached level 5 at 33m 20s in the report, not at all now"},
        {{{"Weapon0", 5, 1000}, {"Weapon1", 5, 2000}, {"Weapon2", 5, 10}},
         "idler,Weapon2: now reaches level 5"},
    };
    for (const auto& c : cases) {
        const auto problems = BalanceCheck::Compare(readme, Report({Reaching(1, c.now)}));
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.problem;
        // Only the beginning of the message is compared, so wording after it may change freely.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
}

// The shipped tables against the balance report: a table change that moves any line's fifth
// level by more than the margin fails here until the report is regenerated.
TEST(BalanceCheckTest, TheShippedTablesMatchTheirReport) {
    const auto problems =
        BalanceCheck::Compare(TARVOLIN_SOURCE_DIR "/assets/CSV/README.md", BalanceCheck::Run());
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

// The program: players side by side in their own processes, the merged CSV and the table.
TEST(SimProgramTest, WritesTheTableAndTheCsvForEverySeed) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "the web runtime starts no child processes (the program runs its players in their own)";
#endif
    TempFolder out;
    const std::string command = TARVOLIN_BINARY_DIR
                                "/tarvolin-sim --player idler --player tapper "
                                "--hours 0.1 --seeds 2 --jobs 2 --no-plot --out '" +
                                out.path().string() + "' > '" + (out / "output.txt").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream printed(out / "output.txt");
    const std::string output{std::istreambuf_iterator<char>(printed), {}};
    EXPECT_NE(output.find("player idler: 2 seed(s)"), std::string::npos) << output;
    EXPECT_NE(output.find("player tapper: 2 seed(s)"), std::string::npos) << output;
    EXPECT_EQ(output.find("game hours"), std::string::npos) << "no terminal line off a terminal";
    int tenths = 0;
    for (size_t at = output.find("% done"); at != std::string::npos;
         at = output.find("% done", at + 1))
        ++tenths;
    EXPECT_EQ(tenths, 10) << "a line at each tenth of the work: " << output;
    EXPECT_NE(output.find("tarvolin-sim: 100% done"), std::string::npos) << output;
    std::ifstream samples(out / "samples.csv");
    std::string line;
    int rows = 0;
    while (std::getline(samples, line)) ++rows;
    EXPECT_EQ(rows, 1 + 4 * 7) << "a header, then 4 runs of 6 minutes sampled at 0..6";
}

// Every number is read whole and within its range, and a refusal names the option and exits 2.
TEST(SimProgramTest, RefusesEveryNumberItCannotTakeAsIsWithStatusTwo) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web runtime starts no child processes";
#endif
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--hours 1abc", "--hours needs a number"},
        {"--hours inf", "--hours needs a number from"},
        {"--hours nan", "--hours needs a number from"},
        {"--hours 1e300", "--hours needs a number from"},
        {"--hours 0", "--hours needs a number from"},
        {"--seeds abc", "--seeds needs a number"},
        {"--seeds 99999999999", "--seeds 99999999999 is out of range"},
        {"--seeds 0", "--seeds needs a number from"},
        {"--first-seed -1", "--first-seed needs a number"},
        {"--jobs 1.5", "--jobs needs a number"},
    };
    TempFolder out;
    for (const auto& c : cases) {
        const std::string printed = (out / "output.txt").string();
        const std::string command = std::string(TARVOLIN_BINARY_DIR "/tarvolin-sim --no-plot ") +
                                    c.args + " --out '" + out.path().string() + "' > '" + printed +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
        std::ifstream file(printed);
        const std::string output{std::istreambuf_iterator<char>(file), {}};
        EXPECT_NE(output.find(c.says), std::string::npos) << c.args << ": " << output;
    }
}

}  // namespace
