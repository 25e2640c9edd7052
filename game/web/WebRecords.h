#pragma once

#include <filesystem>
#include <functional>

namespace tarvolin::web {

// What the records control of the page needs of the running game: a save now, so an export
// holds the last taps, and the end of the run (its quit save, the folder stored), so an
// imported or restored store is not overwritten by the game's next save.
struct RunControl {
    std::function<void()> saveNow;
    std::function<void()> finish;
};

// The page's records control works on the store in `saveFolder` and reaches the game through
// `run`. The functions the page calls: tarvolin_export_records, tarvolin_import_records,
// tarvolin_records_backups, tarvolin_restore_record, tarvolin_set_store_aside,
// tarvolin_records_damage and tarvolin_records_error.
//
// It also makes each write-back of the folder to IndexedDB (which keeps whole files) cost about
// the store's size: every store's write-ahead log is merged into its file and emptied right
// before it, instead of the log growing to megabytes between SQLite's own checkpoints, and the
// stores' shared-memory files, which SQLite makes anew from the log, are not kept at all.
void ServeRecordsToPage(const std::filesystem::path& saveFolder, RunControl run);

// Looks at the folder just loaded from IndexedDB, before the game opens it: a store's log that
// is not a log at all is moved aside (the store file holds every write-back's save), and a
// store or copies file that cannot be opened is noted, so the page can say what happened.
void InspectLoadedFolder();

}  // namespace tarvolin::web
