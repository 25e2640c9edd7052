#include "RecordFolder.h"

#include "game/state/RecordCopies.h"

namespace records {

RecordFolder::RecordFolder(const std::filesystem::path& folder, Use use, const Note& note) {
    const bool writes = use == Use::Change || use == Use::Restore;
    // The copies file is only read where it exists, and made by a command that writes.
    if (writes || std::filesystem::exists(folder / tarvolin::RecordCopies::kFileName)) {
        try {
            copiesFile_.emplace(folder, tarvolin::RecordCopies::FileOptions(!writes));
        } catch (const engine::PreferencesError& e) {
            copiesError_ = e.what();
            note("warning: " + copiesError_);
        }
    }
    // A store that cannot be opened still leaves its copies in the copies file: the list shows
    // them, and a restore moves the store aside and brings them back into a new one.
    engine::SqlitePreferences::Options options;
    options.readOnly = !writes;
    engine::Preferences* store = &noStore_;
    try {
        store = &store_.emplace(folder, options);
    } catch (const engine::PreferencesError& e) {
        if (!copiesFile_ || (use != Use::ListCopies && use != Use::Restore)) throw;
        storeError_ = e.what();
        note(storeError_);
        if (use == Use::Restore) {
            const auto aside = engine::SqlitePreferences::SetAside(folder);
            note("the store was moved aside to " + aside.string() +
                 "; the records are rebuilt from the copies");
            store = &store_.emplace(folder, options);
        } else {
            note("listing the copies file");
        }
    }
    inspector_ =
        std::make_unique<RecordInspector>(*store, tarvolin::RecordCopies::SystemNow, copiesFile());
}

}  // namespace records
