#include "engine/prefs/MemoryPreferences.h"

#include <utility>

namespace engine {

bool MemoryPreferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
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

bool MemoryPreferences::SetInt(std::string_view key, int value) {
    if (failWrites_) return Refuse();
    values_.insert_or_assign(std::string(key), Value(value));
    return Accept();
}

bool MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    if (failWrites_) return Refuse();
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
    return Accept();
}

bool MemoryPreferences::DeleteKey(std::string_view key) {
    if (failWrites_) return Refuse();
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return Accept();
}

bool MemoryPreferences::DeleteAll() {
    if (failWrites_) return Refuse();
    values_.clear();
    return Accept();
}

void MemoryPreferences::FailWrites(bool fail, std::string reason) {
    failWrites_ = fail;
    failReason_ = std::move(reason);
}

bool MemoryPreferences::Refuse() {
    lastError_ = failReason_;
    return false;
}

bool MemoryPreferences::Accept() {
    lastError_.clear();
    ++writeCount_;
    return true;
}

}  // namespace engine
