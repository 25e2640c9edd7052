#pragma once

#include <filesystem>
#include <functional>

namespace tarvolin::web {

// What the records control of the page needs of the running game: a save now, so an export
// holds the last taps, and the end of the run (its quit save, the folder stored), so an
// imported store is not overwritten by the game's next save.
struct RunControl {
    std::function<void()> saveNow;
    std::function<void()> finish;
};

// The page's export and import of the player's records (the functions it calls are
// tarvolin_export_records, tarvolin_records_error and tarvolin_import_records) work on the
// store in `saveFolder` and reach the game through `run`.
void ServeRecordsToPage(const std::filesystem::path& saveFolder, RunControl run);

}  // namespace tarvolin::web
