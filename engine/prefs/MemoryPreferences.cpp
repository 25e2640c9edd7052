/*
 * Keeps values in an ordered map and simulates a store that refuses writes or cannot be read. A
 * write asks Refusing before it touches the map, so a refused one changes no value. Accepted
 * writes raise writeCount_, which is also what the FailWritesAfter limit is compared with.
 */
#include "engine/prefs/MemoryPreferences.h"

#include <utility>

namespace engine {

bool MemoryPreferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the key holds text, which then reads as the default.
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key,
                                         std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(defaultValue);
}

Preferences::Entries MemoryPreferences::AllEntries() const {
    return Entries(values_.begin(), values_.end());
}

Preferences::Lookup MemoryPreferences::Find(std::string_view key) const {
    // The switch affects Find alone; the other read methods still answer from the map.
    if (failReads_) return {Lookup::Kind::Unreadable, {}, "reads are switched off"};
    auto it = values_.find(key);
    // A default Lookup has kind Absent.
    if (it == values_.end()) return {};
    if (const auto* text = std::get_if<std::string>(&it->second))
        return {Lookup::Kind::Text, *text, {}};
    return {Lookup::Kind::NotText, std::to_string(std::get<int>(it->second)), {}};
}

bool MemoryPreferences::SetInt(std::string_view key, int value) {
    if (Refusing(1)) return Refuse();
    values_.insert_or_assign(std::string(key), Value(value));
    return Accept();
}

bool MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    if (Refusing(1)) return Refuse();
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
    return Accept();
}

bool MemoryPreferences::DeleteKey(std::string_view key) {
    if (Refusing(1)) return Refuse();
    // Deleting a missing key is still accepted and counted as a write.
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return Accept();
}

bool MemoryPreferences::DeleteAll() {
    if (Refusing(1)) return Refuse();
    values_.clear();
    return Accept();
}

bool MemoryPreferences::WriteAll(const Entries& entries) {
    // The entries are judged together: with two writes left, three entries are refused and none is
    // stored.
    if (Refusing(entries.size())) return Refuse();
    for (const auto& [key, value] : entries) values_.insert_or_assign(key, value);
    // Accept would add one for the whole call; here each entry counts, a repeated key included.
    writeCount_ += entries.size();
    lastError_.clear();
    return true;
}

void MemoryPreferences::FailWrites(bool fail, std::string reason) {
    failWrites_ = fail;
    failReason_ = std::move(reason);
}

bool MemoryPreferences::Refusing(std::size_t writes) const {
    // FailWritesAfter(2) at a count of 5 sets the limit to 7: two writes pass, and the third gives
    // 8 > 7. The default limit is the largest size_t, so in practice nothing is refused.
    return failWrites_ || writeCount_ + writes > failAfter_;
}

bool MemoryPreferences::Refuse() {
    lastError_ = failWrites_ ? failReason_ : "the disk is full";
    return false;
}

bool MemoryPreferences::Accept() {
    lastError_.clear();
    ++writeCount_;
    return true;
}

}  // namespace engine
