// tarvolin-records as a player runs it, on a data folder of its own: what a command replaces
// is kept as a dated copy whatever it held, a record the game cannot read is refused unless
// --force is given, and nothing past the limits is stored at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/state/RecordCopies.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

using tarvolin::BigInteger;
using tarvolin::RecordCopies;
using tarvolin::RecordText;
using UserData = tarvolin::DataManager::UserData;
using TutorialData = tarvolin::DataManager::TutorialData;
using Value = engine::Preferences::Value;

const std::string kProgram = TARVOLIN_BINARY_DIR "/tarvolin-records";

std::string StoredText(int steel) {
    UserData record;
    record.steel = BigInteger(steel);
    record.steelMaxCount = record.steel;
    return RecordText::Encode(UserData::Codec::ToGraph(record));
}

std::string TutorialText() { return RecordText::Encode(TutorialData::Codec::ToGraph({})); }

// What a value looks like once kept as a copy: a number as its digits.
std::string AsKept(const Value& value) {
    if (const int* number = std::get_if<int>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

struct Ran {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// A data folder with its store and copies file, and the program run on it.
class Folder {
public:
    Folder() { EXPECT_TRUE(std::filesystem::exists(kProgram)) << "build tarvolin-records first"; }

    void Write(const engine::Preferences::Entries& entries) {
        engine::SqlitePreferences store(dir_.path());
        ASSERT_TRUE(store.WriteAll(entries)) << store.LastError();
    }
    // Keeps `text` as a copy the way the game does, in the store and the copies file.
    std::string Keep(const std::string& text) {
        engine::SqlitePreferences store(dir_.path());
        engine::SqlitePreferences file(dir_.path(), RecordCopies::FileOptions(false));
        return RecordCopies(store, &file).Keep("UserData", "fitted", text).value_or("");
    }
    std::filesystem::path File(const std::string& name, const std::string& content) {
        return dir_.Write(name, content);
    }

    Ran Records(std::vector<std::string> args) {
        args.insert(args.begin(), {kProgram, "--data-dir", dir_.path().string()});
        const auto output = dir_ / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Ran run;
        if (posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        run.output = dir_.Read("output.txt");
        return run;
    }

    // Every key of the store and of the copies file, to tell that a refusal changed nothing.
    std::pair<engine::Preferences::Entries, engine::Preferences::Entries> Everything() const {
        std::pair<engine::Preferences::Entries, engine::Preferences::Entries> all;
        engine::SqlitePreferences store(dir_.path(), ReadOnly());
        all.first = store.AllEntries();
        if (std::filesystem::exists(dir_ / RecordCopies::kFileName))
            all.second = engine::SqlitePreferences(dir_.path(), RecordCopies::FileOptions(true))
                             .AllEntries();
        return all;
    }
    std::optional<Value> UserDataValue() const {
        for (auto& [key, value] : Everything().first)
            if (key == "UserData") return value;
        return std::nullopt;
    }
    // The copies of UserData holding `text`, other than the ones the test kept itself: as the
    // tool lists them, or as the copies file alone holds them.
    std::vector<tarvolin::RecordCopy> CopiesOf(const std::string& text, bool inFileOnly) const {
        engine::SqlitePreferences store(dir_.path(), ReadOnly());
        engine::SqlitePreferences file(dir_.path(), RecordCopies::FileOptions(true));
        engine::MemoryPreferences none;
        std::vector<tarvolin::RecordCopy> found;
        for (auto& copy :
             (inFileOnly ? RecordCopies(none, &file) : RecordCopies(store, &file)).List())
            if (copy.record == "UserData" && copy.text == text && copy.cause != "fitted")
                found.push_back(copy);
        return found;
    }

private:
    static engine::SqlitePreferences::Options ReadOnly() {
        engine::SqlitePreferences::Options options;
        options.readOnly = true;
        return options;
    }
    TempFolder dir_;
};

std::string ExportFile(const nlohmann::json& values) {
    return nlohmann::json{{"tarvolin-store", 1}, {"values", values}}.dump();
}

std::int64_t Now() { return RecordCopies::SystemNow(); }

// What UserData holds before the command: a good record, a number, a damaged text, another
// record's text and an empty text.
struct Before {
    const char* name;
    Value value;
    bool readable;
};

// One command that writes UserData.
struct Action {
    const char* name;
    // The arguments after --data-dir; the folder makes the files they name.
    std::function<std::vector<std::string>(Folder&)> args;
    // Refused: the exit is non-zero, the output names UserData and says this, nothing changes.
    std::optional<std::string> refusal;
    // Otherwise what UserData holds afterwards.
    Value stores;
    // A command that reads the record first is refused when it cannot read it.
    bool needsReadable = false;
    // The key a refusal names.
    const char* names = "UserData";
};

const std::string kGarbage = "garbage!";
const std::string kTooLong(RecordText::kMaxTextLength + 1, 'A');

std::vector<Before> Befores() {
    return {{"a good record", StoredText(5), true},
            {"a number", 42, false},
            {"a damaged text", std::string("not a record"), false},
            {"another record's text", TutorialText(), false},
            {"an empty text", std::string(), false}};
}

std::vector<Action> Actions() {
    const auto import = [](nlohmann::json values, std::vector<std::string> extra = {}) {
        return [values, extra](Folder& folder) {
            std::vector<std::string> args = {"import",
                                             folder.File("in.json", ExportFile(values)).string()};
            args.insert(args.end(), extra.begin(), extra.end());
            return args;
        };
    };
    const auto fixed = [](std::vector<std::string> args) {
        return [args](Folder&) { return args; };
    };
    return {
        {"set a good record", fixed({"set", "UserData", StoredText(77)}), {}, StoredText(77)},
        {"set garbage", fixed({"set", "UserData", kGarbage}), "Base64", {}},
        {"set a number", fixed({"set", "UserData", "7"}), "UserData", {}},
        {"set another record's text", fixed({"set", "UserData", TutorialText()}), "class", {}},
        {"set an empty text", fixed({"set", "UserData", ""}), "UserData", {}},
        {"set garbage --force", fixed({"set", "--force", "UserData", kGarbage}), {}, kGarbage},
        {"import a good record",
         import({{"UserData", StoredText(77)}, {"note", "x"}}),
         {},
         StoredText(77)},
        {"import garbage", import({{"UserData", kGarbage}, {"note", "x"}}), "Base64", {}},
        {"import a number", import({{"UserData", 7}, {"note", "x"}}), "number", {}},
        {"import a number --force", import({{"UserData", 7}}, {"--force"}), {}, 7},
        {"import garbage --force", import({{"UserData", kGarbage}}, {"--force"}), {}, kGarbage},
        {"import a record too long, even --force",
         import({{"UserData", kTooLong}}, {"--force"}),
         std::to_string(RecordText::kMaxTextLength),
         {}},
        {"import another key too long",
         import({{"UserData", StoredText(77)}, {"note", kTooLong}}),
         std::to_string(RecordText::kMaxTextLength),
         {},
         false,
         "note"},
        {"restore a copy",
         [](Folder& folder) {
             return std::vector<std::string>{"restore", folder.Keep(StoredText(8))};
         },
         {},
         StoredText(8)},
        {"edit a value", fixed({"edit", "UserData.steel", "5070"}), {}, StoredText(5070), true},
    };
}

// Every command against every kind of stored UserData: a refusal exits non-zero naming the
// record and why and changes nothing; anything else replaces the record and keeps what it
// held as a dated copy, in the copies file as well as the store.
TEST(RecordsCommand, EveryCommandKeepsWhatItReplacesOrRefusesChangingNothing) {
    for (const auto& before : Befores()) {
        for (const auto& action : Actions()) {
            SCOPED_TRACE(std::string(action.name) + " over " + before.name);
            Folder folder;
            folder.Write({{"UserData", before.value}, {"sound", 1}});
            const auto args = action.args(folder);
            const auto unchanged = folder.Everything();
            const std::int64_t start = Now();
            const Ran run = folder.Records(args);
            const bool refused = action.refusal || (action.needsReadable && !before.readable);
            if (refused) {
                EXPECT_NE(run.exitCode, 0) << run.output;
                EXPECT_NE(run.output.find(action.names), std::string::npos) << run.output;
                if (action.refusal) {
                    EXPECT_NE(run.output.find(*action.refusal), std::string::npos) << run.output;
                }
                EXPECT_TRUE(folder.Everything() == unchanged) << "a refusal changes nothing";
                continue;
            }
            if (run.exitCode != 0) {
                ADD_FAILURE() << "exit " << run.exitCode << ": " << run.output;
                continue;
            }
            if (action.needsReadable) {
                EXPECT_NE(folder.UserDataValue(), std::optional<Value>(before.value));
            } else {
                EXPECT_EQ(folder.UserDataValue(), std::optional<Value>(action.stores));
            }
            if (before.value == action.stores) continue;
            for (const bool inFileOnly : {false, true}) {
                const auto kept = folder.CopiesOf(AsKept(before.value), inFileOnly);
                EXPECT_EQ(kept.size(), 1u) << (inFileOnly ? "in the copies file" : "listed");
                if (kept.size() != 1) break;
                EXPECT_EQ(kept[0].id.find_first_not_of("0123456789"), std::string::npos)
                    << "a kept copy, never overwritten: " << kept[0].id;
                EXPECT_GE(kept[0].unixSeconds, start);
                EXPECT_LE(kept[0].unixSeconds, Now());
            }
        }
    }
}

// An import file far beyond any store the game writes is refused whole, even when each of its
// values is within a record's limit.
TEST(RecordsCommand, AnImportFileOverTheCapIsRefusedWhole) {
    Folder folder;
    folder.Write({{"UserData", StoredText(5)}});
    const auto unchanged = folder.Everything();
    const std::size_t cap = 64 * 1024 * 1024;
    nlohmann::json values{{"UserData", StoredText(6)}};
    const std::string note(RecordText::kMaxTextLength - 64, 'a');
    for (std::size_t size = 0; size <= cap; size += note.size())
        values["note" + std::to_string(size)] = note;
    const auto file = folder.File("big.json", ExportFile(values));
    const Ran run = folder.Records({"import", file.string()});
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("MB"), std::string::npos) << run.output;
    EXPECT_TRUE(folder.Everything() == unchanged);
}

// A slip is told by its rule, never met with the usage, and changes nothing: a folder the game
// never saved in, an index past a list's end, and edits the game would have to repair.
TEST(RecordsCommands, ASlipIsToldByTheRuleItBreaksAndChangesNothing) {
    {
        Folder empty;
        const Ran dump = empty.Records({"dump"});
        EXPECT_EQ(dump.exitCode, 1) << dump.output;
        EXPECT_NE(dump.output.find("no save in"), std::string::npos) << dump.output;
    }
    Folder folder;
    folder.Write({{"UserData", StoredText(120)}});
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"value", "UserData.items[7]"}, "the list holds 3 entries, 0 to 2"},
        {{"edit", "UserData.steel", "-5"}, "UserData.steel cannot be negative"},
        {{"edit", "UserData.heroBulletLevel", "-1"}, "UserData.heroBulletLevel cannot be negative"},
        {{"edit", "UserData.items", "[1,2]"}, "UserData.items holds 3 entries"},
        {{"edit", "UserData.heroBulletLevel", "999"}, "past what the balance tables hold"},
    };
    const auto before = folder.Everything();
    for (const auto& c : cases) {
        const Ran run = folder.Records(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args[1] << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args[1] << ": " << run.output;
        EXPECT_EQ(run.output.find("usage:"), std::string::npos) << c.args[1] << ": " << run.output;
    }
    EXPECT_EQ(folder.Everything(), before);
    const Ran fine = folder.Records({"edit", "UserData.steel", "77"});
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
}

}  // namespace
