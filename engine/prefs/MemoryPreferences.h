#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <variant>

#include "engine/prefs/Preferences.h"

namespace engine {

// Preferences kept in memory, for tests. Writes can be made to fail so the game's handling of
// a store that refuses a save can be exercised.
class MemoryPreferences : public Preferences {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    Entries AllEntries() const override;
    Lookup Find(std::string_view key) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool WriteAll(const Entries& entries) override;

    std::string LastError() const override { return lastError_; }

    // While set, every write is refused with `reason` and changes nothing.
    void FailWrites(bool fail, std::string reason = "writes are switched off");
    // While set, Find reports every key as unreadable.
    void FailReads(bool fail) { failReads_ = fail; }
    // Refuses writes after `count` more have been accepted (a disk that fills half-way).
    void FailWritesAfter(std::size_t count) { failAfter_ = writeCount_ + count; }

    // Writes accepted so far, to check that an operation saved (or did not).
    std::size_t writeCount() const { return writeCount_; }

private:
    bool Refusing(std::size_t writes) const;
    bool Refuse();
    bool Accept();

    std::map<std::string, Value, std::less<>> values_;
    bool failWrites_ = false;
    bool failReads_ = false;
    std::size_t failAfter_ = static_cast<std::size_t>(-1);
    std::string failReason_;
    std::string lastError_;
    std::size_t writeCount_ = 0;
};

}  // namespace engine
