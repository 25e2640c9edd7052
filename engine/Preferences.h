#pragma once

#include <string>
#include <string_view>

namespace engine {

// Named integers and texts that survive restarts. Every write is committed on its own, so a
// process killed at any moment leaves either the previous or the new value of a key.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    // Writes return false when the store refused them; LastError() then says why.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    virtual std::string LastError() const = 0;
};

}  // namespace engine
