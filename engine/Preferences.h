#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Named integers and texts that survive restarts. Every write is committed on its own, so a
// process killed at any moment leaves either the previous or the new value of a key.
class Preferences {
public:
    using Value = std::variant<int, std::string>;
    // Every stored key with its value, in key order: what a backup of the whole store holds.
    using Entries = std::vector<std::pair<std::string, Value>>;

    virtual ~Preferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual Entries AllEntries() const = 0;

    // Writes return false when the store refused them; LastError() then says why.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    virtual std::string LastError() const = 0;
};

}  // namespace engine
