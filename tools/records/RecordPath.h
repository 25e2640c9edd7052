#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace records {

// A key of the inspector: a record name, then fields and list positions, as in
// "UserData.steel", "UserData.items[1]" or "UserData._lastLoginDate.ticks".
struct RecordPath {
    std::string record;
    std::vector<std::variant<std::string, std::size_t>> steps;

    // Throws std::invalid_argument naming what is wrong with the key.
    static RecordPath Parse(std::string_view key);

    // The value the path names inside the record's JSON; std::invalid_argument when absent.
    nlohmann::ordered_json& Find(nlohmann::ordered_json& record) const;
};

}  // namespace records
