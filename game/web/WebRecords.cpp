// The player's records as a file of the page: the same export, import, list of copies and
// restore as tarvolin-records on the desktop, so a file goes from one to the other either way
// and a damaged store is met the same way on both.
#include "game/web/WebRecords.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "RecordFolder.h"
#include "RecordInspector.h"
#include "engine/backend/web/BrowserHost.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/state/RecordCopies.h"

namespace tarvolin::web {
namespace {

using Json = nlohmann::ordered_json;

struct Served {
    std::filesystem::path folder;
    RunControl run;
    // The texts handed to the page stay alive until the next call.
    std::string exported;
    std::string answer;
    std::string error;
    bool runFinished = false;
    // What the look at the loaded folder found, and the copies it held then: the copies the
    // game keeps from then on because a record could not be read or was lost are this visit's.
    Json found = Json::array();
    std::set<std::string> copiesBefore;
};

Served& Page() {
    static Served served;
    return served;
}

// The store files of the folder: the records' own and the copies file beside it.
constexpr std::array<const char*, 2> kStoreFiles = {engine::SqlitePreferences::kFileName,
                                                    RecordCopies::kFileName};

void Ignore(const std::string&) {}

// The run ends for good (its quit save made, the store and its lock closed) before the page
// changes the store under it; a second call does nothing.
void FinishRun() {
    Served& page = Page();
    if (!page.runFinished && page.run.finish) page.run.finish();
    page.runFinished = true;
}

bool StartsLikeALog(const std::filesystem::path& log) {
    // SQLite's write-ahead log begins with one of two magic numbers, big-endian.
    std::ifstream in(log, std::ios::binary);
    unsigned char head[4] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    const std::uint32_t magic = (std::uint32_t{head[0]} << 24) | (std::uint32_t{head[1]} << 16) |
                                (std::uint32_t{head[2]} << 8) | head[3];
    return magic == 0x377f0682 || magic == 0x377f0683;
}

void SetLogAside(const std::filesystem::path& log) {
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = log.string() + ".damaged-" + std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(log, aside, ec);
    Page().found.push_back({{"what", "log"},
                            {"file", log.filename().string()},
                            {"aside", ec ? std::string() : aside.filename().string()}});
}

std::string Export() {
    Served& page = Page();
    page.error.clear();
    if (!page.runFinished && page.run.saveNow) page.run.saveNow();
    records::RecordFolder opened(page.folder, records::RecordFolder::Use::ListCopies, Ignore);
    std::ostringstream out;
    if (opened.storeError().empty()) {
        opened.inspector().Export(out);
    } else {
        // What can still be read: the copies file, in the same format, so an import elsewhere
        // brings the copies back to restore from.
        records::RecordInspector copiesOnly(*opened.copiesFile());
        copiesOnly.Export(out);
        page.error = opened.storeError() + "; the file holds the kept copies only";
    }
    return out.str();
}

// A file the tool would refuse is refused before the game is touched: the same import into an
// empty store in memory reads and checks every value of it.
void CheckImportable(const std::string& text) {
    engine::MemoryPreferences scratch;
    records::RecordInspector inspector(scratch);
    std::istringstream in(text);
    inspector.Import(in);
}

void Import(const std::string& text) {
    CheckImportable(text);
    FinishRun();
    // As on the desktop: the folder's lock, the copies file first, then the store, in one
    // transaction that keeps every record it replaces.
    engine::DataFolderLock lock(Page().folder);
    records::RecordFolder opened(Page().folder, records::RecordFolder::Use::Change, Ignore);
    std::istringstream in(text);
    opened.inspector().Import(in);
}

Json Backups() {
    Served& page = Page();
    records::RecordFolder opened(page.folder, records::RecordFolder::Use::ListCopies, Ignore);
    return Json{{"store", opened.storeError()},
                {"copiesFile", opened.copiesError()},
                {"copies", opened.inspector().Backups()}};
}

// Puts each copy of `ids` (separated by spaces) back, in that order.
void Restore(const std::string& ids) {
    Served& page = Page();
    std::vector<std::string> each;
    std::istringstream words(ids);
    for (std::string id; words >> id;) each.push_back(id);
    if (each.empty()) throw std::runtime_error("no copy was named");
    {
        // A copy that is not there is refused before the game is touched.
        records::RecordFolder opened(page.folder, records::RecordFolder::Use::ListCopies, Ignore);
        RecordCopies copies(opened.store(), opened.copiesFile());
        for (const std::string& id : each)
            if (!copies.Get(id)) throw std::runtime_error("there is no copy \"" + id + "\"");
    }
    FinishRun();
    engine::DataFolderLock lock(page.folder);
    records::RecordFolder opened(page.folder, records::RecordFolder::Use::Restore, Ignore);
    for (const std::string& id : each) opened.inspector().Restore(id);
}

// A store that cannot be opened goes aside with its log (kept for a closer look), so the game
// starts on a new one; the copies file stays, and the game keeps its copies of the lost records.
void SetStoreAside() {
    FinishRun();
    engine::DataFolderLock lock(Page().folder);
    engine::SqlitePreferences::SetAside(Page().folder);
}

// What this visit found: the look at the loaded folder, then every copy the game kept since
// the visit began because a record could not be read or was missing from the store.
Json Damage() {
    Served& page = Page();
    Json found = page.found;
    std::optional<records::RecordFolder> opened;
    try {
        opened.emplace(page.folder, records::RecordFolder::Use::ListCopies, Ignore);
    } catch (const engine::PreferencesError&) {
        return found;  // the store that cannot be opened is in what the look found
    }
    RecordCopies copies(opened->store(), opened->copiesFile());
    for (const RecordCopy& copy : copies.List()) {
        if (page.copiesBefore.count(copy.id) > 0) continue;
        if (copy.cause != "unreadable" && copy.cause != "store lost") continue;
        found.push_back({{"what", "record"},
                         {"record", copy.record},
                         {"cause", copy.cause},
                         {"copy", copy.id}});
    }
    return found;
}

// Runs `work`, returning the text it gives the page, or empty with the reason in the error.
template <class Work>
const char* Answer(std::string& into, Work&& work) {
    Served& page = Page();
    page.error.clear();
    try {
        into = work();
    } catch (const std::exception& e) {
        into.clear();
        page.error = e.what();
        if (page.error.empty()) page.error = "the records could not be read";
    }
    return into.c_str();
}

// Merges each store's write-ahead log into its file and empties the log.
void MergeLogs() {
    for (const char* name : kStoreFiles) {
        const std::filesystem::path file = Page().folder / name;
        std::error_code ec;
        if (std::filesystem::file_size(file.string() + "-wal", ec) == 0 || ec) continue;
        // A connection of its own: the game's stays open, and between two frames it is in no
        // transaction, so the checkpoint can take every frame of the log. A checkpoint that
        // fails leaves the log as it was, and the write-back carries it.
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A read first: a connection finds the store in write-ahead mode when it reads it.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
}

}  // namespace

// A store's shared-memory file ("-shm") only indexes its log for the connections open now; a
// store opened without one makes it anew from the log, so IndexedDB never needs to keep it.
// clang-format off
EM_JS(void, tarvolin_leave_out_shared_memory, (), {
    const localSet = IDBFS.getLocalSet;
    IDBFS.getLocalSet = function(mount, callback) {
        localSet(mount, function(error, set) {
            if (!error) {
                for (const file of Object.keys(set.entries)) {
                    if (file.endsWith('.sqlite3-shm')) delete set.entries[file];
                }
            }
            callback(error, set);
        });
    };
});
// clang-format on

void ServeRecordsToPage(const std::filesystem::path& saveFolder, RunControl run) {
    Page().folder = saveFolder;
    Page().run = std::move(run);
    tarvolin_leave_out_shared_memory();
    engine::web::BeforeEachStore(MergeLogs);
}

void InspectLoadedFolder() {
    Served& page = Page();
    for (const char* name : kStoreFiles) {
        const std::filesystem::path log = page.folder / (std::string(name) + "-wal");
        std::error_code ec;
        if (std::filesystem::file_size(log, ec) > 0 && !ec && !StartsLikeALog(log))
            SetLogAside(log);
    }
    const auto tryOpen = [&](const char* what, const engine::SqlitePreferences::Options& options) {
        if (!std::filesystem::exists(page.folder / options.fileName)) return;
        try {
            engine::SqlitePreferences store(page.folder, options);
        } catch (const engine::PreferencesError& e) {
            page.found.push_back({{"what", what}, {"why", e.what()}});
        }
    };
    engine::SqlitePreferences::Options storeOptions;
    storeOptions.readOnly = true;
    tryOpen("store", storeOptions);
    tryOpen("copies", RecordCopies::FileOptions(true));
    try {
        records::RecordFolder opened(page.folder, records::RecordFolder::Use::ListCopies, Ignore);
        for (const RecordCopy& copy : RecordCopies(opened.store(), opened.copiesFile()).List())
            page.copiesBefore.insert(copy.id);
    } catch (const engine::PreferencesError&) {
        // nothing to list: every copy the game keeps is this visit's
    }
}

}  // namespace tarvolin::web

extern "C" {

// The whole store as the export file's text; empty when it cannot be read
// (tarvolin_records_error says why). When the store cannot be opened, the copies file's
// copies, with tarvolin_records_error saying so.
EMSCRIPTEN_KEEPALIVE const char* tarvolin_export_records() {
    auto& page = tarvolin::web::Page();
    try {
        page.exported = tarvolin::web::Export();
    } catch (const std::exception& e) {
        page.exported.clear();
        page.error = e.what();
    }
    return page.exported.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tarvolin_records_error() {
    return tarvolin::web::Page().error.c_str();
}

// Imports an export file's text: empty when it is in the store and on its way to IndexedDB (the
// page hears "saved" with "imported" once it has landed and reloads), else why it was refused.
// A refused file changes nothing, and the game plays on unless it had to be stopped already.
EMSCRIPTEN_KEEPALIVE const char* tarvolin_import_records(const char* text) {
    auto& page = tarvolin::web::Page();
    page.error.clear();
    try {
        tarvolin::web::Import(text ? text : "");
        engine::web::StoreLastingFolder(R"({"imported":true})");
    } catch (const std::exception& e) {
        page.error = e.what();
        if (page.error.empty()) page.error = "the records could not be imported";
        // The stopped run's quit save still goes to IndexedDB.
        if (page.runFinished) engine::web::StoreLastingFolder();
    }
    return page.error.c_str();
}

// The copies of the records, as `tarvolin-records backups` lists them, in JSON:
// {"store": why it cannot be opened or "", "copiesFile": the same for the copies file,
//  "copies": [{"id", "date", "record", "cause", "steel", "touchCount", "unreadable"}]}.
// Empty when nothing can be read (tarvolin_records_error says why).
EMSCRIPTEN_KEEPALIVE const char* tarvolin_records_backups() {
    auto& page = tarvolin::web::Page();
    return tarvolin::web::Answer(page.answer, [] { return tarvolin::web::Backups().dump(); });
}

// Puts copy `id` back as `tarvolin-records restore ID` does (several ids, separated by spaces,
// one after the other), after the run has ended (its quit save made); a store that cannot be
// opened is moved aside and the records rebuilt from the copies. Empty when done and on its way to
// IndexedDB (the page hears "saved" with "restored" and reloads), else why it was refused; a copy
// that is not there changes nothing.
EMSCRIPTEN_KEEPALIVE const char* tarvolin_restore_record(const char* id) {
    auto& page = tarvolin::web::Page();
    std::string refusal;
    try {
        tarvolin::web::Restore(id ? id : "");
        engine::web::StoreLastingFolder(R"({"restored":true})");
    } catch (const std::exception& e) {
        refusal = e.what();
        if (refusal.empty()) refusal = "the copy could not be restored";
        if (page.runFinished) engine::web::StoreLastingFolder();
    }
    page.error = std::move(refusal);
    return page.error.c_str();
}

// Moves the store aside, as `tarvolin-records restore` does with a store that cannot be opened,
// and stores the folder: empty when done (the page hears "saved" with "restored" and reloads),
// else why not.
EMSCRIPTEN_KEEPALIVE const char* tarvolin_set_store_aside() {
    auto& page = tarvolin::web::Page();
    std::string refusal;
    try {
        tarvolin::web::SetStoreAside();
        engine::web::StoreLastingFolder(R"({"restored":true})");
    } catch (const std::exception& e) {
        refusal = e.what();
        if (refusal.empty()) refusal = "the store could not be moved aside";
    }
    page.error = std::move(refusal);
    return page.error.c_str();
}

// What this visit found wrong with the stored records, as a JSON list of
// {"what": "log", "file", "aside"} (a store's log that was no log, moved aside),
// {"what": "store" | "copies", "why"} (a file that cannot be opened) and
// {"what": "record", "record", "cause": "unreadable" | "store lost", "copy"} (a record the
// game could not read or did not find, started fresh, with the copy it kept). Empty when it
// cannot be read (tarvolin_records_error says why).
EMSCRIPTEN_KEEPALIVE const char* tarvolin_records_damage() {
    auto& page = tarvolin::web::Page();
    return tarvolin::web::Answer(page.answer, [] { return tarvolin::web::Damage().dump(); });
}
}
