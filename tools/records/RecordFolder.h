#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "RecordInspector.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/SqlitePreferences.h"

namespace records {

// The store and the copies file of one data folder, opened the way a command of
// tarvolin-records needs them, and the inspector over them. The desktop tool and the page's
// records control open a folder through it, so a damaged store is met the same way in both.
class RecordFolder {
public:
    enum class Use {
        Read,        // the store as it is, never written
        Change,      // the store and the copies file, both made when missing
        ListCopies,  // like Read, but a store that cannot be opened leaves the copies file's list
        Restore,     // like Change, but a store that cannot be opened is moved aside and made anew
    };
    // What the user should hear on the way (a copies file that cannot be read, a store moved
    // aside), one message at a time.
    using Note = std::function<void(const std::string&)>;

    // Throws engine::PreferencesError when the store cannot be opened and `use` leaves no way
    // around it (no readable copies file, or a command other than ListCopies and Restore).
    RecordFolder(const std::filesystem::path& folder, Use use, const Note& note);
    RecordFolder(const RecordFolder&) = delete;
    RecordFolder& operator=(const RecordFolder&) = delete;

    RecordInspector& inspector() { return *inspector_; }
    // The store the inspector works on: an empty one in memory when the store could not be
    // opened and the copies file is listed instead.
    engine::Preferences& store() {
        return store_ ? static_cast<engine::Preferences&>(*store_) : noStore_;
    }
    // Why the store could not be opened; empty when it was.
    const std::string& storeError() const { return storeError_; }
    // Why the copies file could not be opened; empty when it was or is not there.
    const std::string& copiesError() const { return copiesError_; }
    bool hasCopiesFile() const { return copiesFile_.has_value(); }
    engine::Preferences* copiesFile() { return copiesFile_ ? &*copiesFile_ : nullptr; }

private:
    std::optional<engine::SqlitePreferences> copiesFile_;
    std::optional<engine::SqlitePreferences> store_;
    engine::MemoryPreferences noStore_;
    std::unique_ptr<RecordInspector> inspector_;
    std::string storeError_;
    std::string copiesError_;
};

}  // namespace records
