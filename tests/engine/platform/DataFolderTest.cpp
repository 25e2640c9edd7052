/*
 * Tests how the data folder is chosen and then made on disk. Resolve works from an optional
 * explicit path and a lookup function for environment variables, so the cases feed it their own
 * small environment instead of the machine's. Choosing the folder is separate from making it:
 * Create is the step that needs real folders, and its test works inside a TempFolder.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "support/TempFolder.h"
#include "engine/platform/DataFolder.h"

namespace {

using engine::DataFolder;
using engine::DataFolderError;

struct ResolveCase {
    const char* name;
    std::optional<std::string> explicitDir;
    std::map<std::string, std::string> environment;
    std::string expected;

    // googletest finds this through argument-dependent lookup and prints the case name instead of
    // the raw bytes of the struct.
    friend void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.name; }
};

class DataFolderResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolve, PicksTheRightFolder) {
    const auto& c = GetParam();
    // A variable that is absent gives nullopt, while one set to nothing gives an empty string.
    // EmptyXdgIgnored relies on that difference: Resolve must treat the empty string as if the
    // variable were not set.
    auto environment = [&](std::string_view name) -> std::optional<std::string> {
        auto it = c.environment.find(std::string(name));
        if (it == c.environment.end()) return std::nullopt;
        return it->second;
    };
    std::optional<std::filesystem::path> explicitDir;
    if (c.explicitDir) explicitDir = *c.explicitDir;
    EXPECT_EQ(DataFolder::Resolve(explicitDir, environment).path(),
              std::filesystem::path(c.expected));
}

// An explicit folder is used as it stands, while the two environment routes add their own tail:
// "/x/data" becomes "/x/data/tarvolin", and a home of "/home/a" becomes
// "/home/a/.local/share/tarvolin". An XDG value that is empty or relative falls through to HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderResolve,
    ::testing::Values(
        ResolveCase{"ExplicitWins",
                    "/srv/run1",
                    {{"XDG_DATA_HOME", "/x"}, {"HOME", "/home/a"}},
                    "/srv/run1"},
        ResolveCase{"Xdg",
                    std::nullopt,
                    {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/a"}},
                    "/x/data/tarvolin"},
        ResolveCase{"Home", std::nullopt, {{"HOME", "/home/a"}}, "/home/a/.local/share/tarvolin"},
        ResolveCase{"EmptyXdgIgnored",
                    std::nullopt,
                    {{"XDG_DATA_HOME", ""}, {"HOME", "/home/a"}},
                    "/home/a/.local/share/tarvolin"},
        ResolveCase{"RelativeXdgIgnored",
                    std::nullopt,
                    {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/a"}},
                    "/home/a/.local/share/tarvolin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, RelativeExplicitFolderIsAnchoredToTheCurrentFolder) {
    auto folder = DataFolder::Resolve(std::filesystem::path("saves/test"), [](std::string_view) {
        return std::optional<std::string>();
    });
    EXPECT_EQ(folder.path(), std::filesystem::current_path() / "saves/test");
}

TEST(DataFolder, NoWayToFindTheFolderIsAClearError) {
    auto none = [](std::string_view) { return std::optional<std::string>(); };
    EXPECT_THROW(DataFolder::Resolve(std::nullopt, none), DataFolderError);
    // An empty explicit path counts as no choice at all; it must not turn into the current folder.
    EXPECT_THROW(DataFolder::Resolve(std::filesystem::path(), none), DataFolderError);
}

TEST(DataFolder, CreateMakesMissingParentsAndNamesTheFileOnFailure) {
    TempFolder temp;
    DataFolder nested(temp / "a/b/tarvolin");
    nested.Create();
    nested.Create();  // already there is fine
    EXPECT_TRUE(std::filesystem::is_directory(nested.path()));
    EXPECT_EQ(nested.File("tarvolin.log"), temp / "a/b/tarvolin/tarvolin.log");

    auto blocker = temp.Write("plain-file", "x");
    // Two ways to fail: the path itself is a plain file, or its parent is. Either way the error
    // must name the path that was asked for.
    for (const auto& bad : {blocker, blocker / "below"}) {
        try {
            DataFolder(bad).Create();
            ADD_FAILURE() << "no error for " << bad;
        } catch (const DataFolderError& e) {
            EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
