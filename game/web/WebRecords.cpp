// The player's records as a file of the page: the same export and import as tarvolin-records on
// the desktop, so a file goes from one to the other either way.
#include "game/web/WebRecords.h"

#include <emscripten.h>

#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "RecordInspector.h"
#include "engine/backend/web/BrowserHost.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "game/state/RecordCopies.h"

namespace tarvolin::web {
namespace {

struct Served {
    std::filesystem::path folder;
    RunControl run;
    // The texts handed to the page stay alive until the next call.
    std::string exported;
    std::string error;
    bool runFinished = false;
};

Served& Page() {
    static Served served;
    return served;
}

std::string Export() {
    Served& page = Page();
    if (!page.runFinished && page.run.saveNow) page.run.saveNow();
    engine::SqlitePreferences::Options options;
    options.readOnly = true;
    engine::SqlitePreferences store(page.folder, options);
    std::optional<engine::SqlitePreferences> copiesFile;
    if (std::filesystem::exists(page.folder / RecordCopies::kFileName))
        copiesFile.emplace(page.folder, RecordCopies::FileOptions(true));
    records::RecordInspector inspector(store, RecordCopies::SystemNow,
                                       copiesFile ? &*copiesFile : nullptr);
    std::ostringstream out;
    inspector.Export(out);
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
    Served& page = Page();
    if (!page.runFinished && page.run.finish) page.run.finish();
    page.runFinished = true;
    // As on the desktop: the folder's lock, the copies file first, then the store, in one
    // transaction that keeps every record it replaces.
    engine::DataFolderLock lock(page.folder);
    engine::SqlitePreferences copiesFile(page.folder, RecordCopies::FileOptions(false));
    engine::SqlitePreferences store(page.folder);
    records::RecordInspector inspector(store, RecordCopies::SystemNow, &copiesFile);
    std::istringstream in(text);
    inspector.Import(in);
}

}  // namespace

void ServeRecordsToPage(const std::filesystem::path& saveFolder, RunControl run) {
    Page().folder = saveFolder;
    Page().run = std::move(run);
}

}  // namespace tarvolin::web

extern "C" {

// The whole store as the export file's text; empty when it cannot be read
// (tarvolin_records_error says why).
EMSCRIPTEN_KEEPALIVE const char* tarvolin_export_records() {
    auto& page = tarvolin::web::Page();
    page.error.clear();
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
}
