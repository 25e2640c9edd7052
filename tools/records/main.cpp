// tarvolin-records: shows and edits the game's stored records.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "RecordFolder.h"
#include "RecordInspector.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/Resources.h"
#include "game/AssetRoots.h"
#include "game/data/GameData.h"
#include "game/state/RecordCopies.h"

namespace {

constexpr const char* kUsage =
    "usage: tarvolin-records [--data-dir DIR] [--force] COMMAND\n"
    "  dump               print the stored records and the list of their copies as JSON\n"
    "  backups            list the copies of the records: id, date, cause, steel, touches\n"
    "  restore ID         put copy ID back as its record (what it replaces is kept as a copy)\n"
    "  get KEY            print what is stored under KEY as it stands (UserData, sound)\n"
    "  set KEY TEXT       store TEXT under KEY as it stands\n"
    "  value PATH         print one value of a record (UserData.steel, UserData.items[1])\n"
    "  edit PATH VALUE    replace one value of a record and save it (VALUE is JSON unless the\n"
    "                     value is text)\n"
    "  export FILE        copy every key of the store into FILE (JSON)\n"
    "  import FILE        store every value of a FILE made by export, over the same keys\n"
    "DIR defaults to the game's data folder. Commands that change the store refuse while the\n"
    "game runs on it. When the store is damaged or missing, backups lists the copies file's\n"
    "copies and restore moves the damaged store aside and rebuilds the records from them.\n"
    "Every command that replaces a record (set, edit, import, restore) keeps what it held as a\n"
    "dated copy first. set and import refuse a record (UserData, VersionData, TutorialData)\n"
    "that the game cannot read; --force stores it anyway, still keeping a copy.\n";

// The limits come from the inspector, which takes them from the game's own reader.
std::string UsageText() {
    constexpr std::size_t kMB = 1024 * 1024;
    return std::string(kUsage) + "No value may be longer than a record the game reads (" +
           std::to_string(records::RecordInspector::kMaxValueLength / kMB) +
           " MB); an import file\nis at most " +
           std::to_string(records::RecordInspector::kMaxImportBytes / kMB) + " MB and " +
           std::to_string(records::RecordInspector::kMaxImportKeys) +
           " keys. The limits hold with --force too; a refusal\nchanges nothing and exits "
           "with status 1.\n";
}

int Usage(const std::string& problem) {
    std::cerr << "tarvolin-records: " << problem << "\n" << UsageText();
    return 2;
}

int Run(std::optional<std::filesystem::path> dataDir, bool force,
        const std::vector<std::string>& args) {
    const std::string& command = args[0];
    if (force && command != "set" && command != "import")
        throw std::invalid_argument("--force is only for set and import");
    bool writes =
        command == "set" || command == "edit" || command == "import" || command == "restore";
    auto folder = engine::DataFolder::Resolve(dataDir);
    // A running game would overwrite the change at its next save, so changes wait for it to quit.
    std::optional<engine::DataFolderLock> lock;
    if (writes) {
        folder.Create();
        lock.emplace(folder.path());
    }
    const auto use = writes ? (command == "restore" ? records::RecordFolder::Use::Restore
                                                    : records::RecordFolder::Use::Change)
                            : (command == "backups" ? records::RecordFolder::Use::ListCopies
                                                    : records::RecordFolder::Use::Read);
    // A folder the game never saved in: said plainly, not as a database that will not open.
    if (!writes && !std::filesystem::exists(folder.path() / engine::SqlitePreferences::kFileName) &&
        !std::filesystem::exists(folder.path() / tarvolin::RecordCopies::kFileName))
        throw std::runtime_error("no save in " + folder.path().string() + " yet");
    records::RecordFolder opened(folder.path(), use, [](const std::string& note) {
        std::cerr << "tarvolin-records: " << note << "\n";
    });
    records::RecordInspector& inspector = opened.inspector();

    auto need = [&](std::size_t count) {
        if (args.size() != count + 1)
            throw std::invalid_argument(command + " takes " + std::to_string(count) +
                                        " argument(s)");
    };
    if (command == "dump") {
        need(0);
        std::cout << inspector.Dump().dump(2) << "\n";
    } else if (command == "backups") {
        need(0);
        for (const auto& row : inspector.Backups()) {
            std::cout << row["id"].get<std::string>() << "\t" << row["date"].get<std::string>()
                      << "\t" << row["record"].get<std::string>() << "\t"
                      << row["cause"].get<std::string>();
            if (row.contains("steel"))
                std::cout << "\tsteel " << row["steel"].get<std::string>() << "\ttouches "
                          << row["touchCount"].get<std::string>();
            if (row.contains("unreadable")) std::cout << "\tunreadable";
            std::cout << "\n";
        }
    } else if (command == "restore") {
        need(1);
        if (std::string warning = inspector.Restore(args[1]); !warning.empty())
            std::cerr << "tarvolin-records: " << warning << "\n";
    } else if (command == "get") {
        need(1);
        std::cout << inspector.Get(args[1]) << "\n";
    } else if (command == "set") {
        need(2);
        if (std::string warning = inspector.Set(args[1], args[2], force); !warning.empty())
            std::cerr << "tarvolin-records: " << warning << "\n";
    } else if (command == "value") {
        need(1);
        std::cout << inspector.Value(args[1]) << "\n";
    } else if (command == "edit") {
        need(2);
        inspector.Edit(args[1], args[2]);
    } else if (command == "export") {
        need(1);
        std::ofstream out(args[1]);
        if (!out) throw std::runtime_error("cannot write " + args[1]);
        inspector.Export(out);
        if (!out.flush()) throw std::runtime_error("cannot write " + args[1]);
    } else if (command == "import") {
        need(1);
        std::ifstream in(args[1]);
        if (!in) throw std::runtime_error("cannot read " + args[1]);
        inspector.Import(in, force);
    } else {
        throw std::invalid_argument("unknown command \"" + command + "\"");
    }
    return 0;
}

}  // namespace

// The balance tables, when the game's assets are beside the tool (installed or built): an edit
// is then held to them, as the game would hold the record on loading.
void LoadTablesIfThere() {
    try {
        tarvolin::GameData::Load(engine::Resources(tarvolin::DefaultAssetRoots()));
    } catch (const std::exception&) {
        // No tables to hold edits to: the other checks still stand.
    }
}

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> dataDir;
    bool force = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << UsageText();
            return 0;
        }
        if (arg == "--data-dir") {
            if (i + 1 >= argc) return Usage("--data-dir needs a folder");
            dataDir = argv[++i];
        } else if (arg == "--force") {
            force = true;
        } else {
            args.push_back(arg);
        }
    }
    if (args.empty()) return Usage("no command given");
    LoadTablesIfThere();
    try {
        return Run(dataDir, force, args);
    } catch (const std::invalid_argument& e) {
        return Usage(e.what());
    } catch (const std::exception& e) {
        std::cerr << "tarvolin-records: " << e.what() << "\n";
        return 1;
    }
}
