#include "RecordPath.h"

#include <stdexcept>

namespace records {

namespace {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

RecordPath RecordPath::Parse(std::string_view key) {
    RecordPath path;
    std::size_t i = 0;
    // Shares i with the loop below and leaves it on the first character after the name. An empty
    // name fails: "UserData..steel" stops at position 9, the second dot.
    auto name = [&] {
        std::size_t start = i;
        while (i < key.size() && IsNameChar(key[i])) ++i;
        if (i == start)
            throw std::invalid_argument("key \"" + std::string(key) +
                                        "\": a name is missing at position " +
                                        std::to_string(start));
        return std::string(key.substr(start, i - start));
    };
    path.record = name();
    while (i < key.size()) {
        if (key[i] == '.') {
            ++i;
            path.steps.emplace_back(name());
        } else if (key[i] == '[') {
            std::size_t close = key.find(']', i);
            std::string digits(
                key.substr(i + 1, close == std::string_view::npos ? 0 : close - i - 1));
            // At most nine digits means at most 999999999, so std::stoul cannot overflow even a
            // 32-bit unsigned long.
            if (close == std::string_view::npos || digits.empty() ||
                digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) {
                throw std::invalid_argument("key \"" + std::string(key) +
                                            "\": a list position must be [digits]");
            }
            path.steps.emplace_back(static_cast<std::size_t>(std::stoul(digits)));
            i = close + 1;
        } else {
            throw std::invalid_argument("key \"" + std::string(key) + "\": unexpected \"" + key[i] +
                                        "\"");
        }
    }
    return path;
}

nlohmann::ordered_json& RecordPath::Find(nlohmann::ordered_json& record) const {
    nlohmann::ordered_json* at = &record;
    std::string where = this->record;
    for (const auto& step : steps) {
        if (const auto* field = std::get_if<std::string>(&step)) {
            where += "." + *field;
            if (!at->is_object() || !at->contains(*field))
                throw std::runtime_error(where + " does not exist");
            at = &(*at)[*field];
        } else {
            std::size_t index = std::get<std::size_t>(step);
            where += "[" + std::to_string(index) + "]";
            if (!at->is_array()) throw std::runtime_error(where + " does not exist: not a list");
            // Named with the list's length: a slip past the end is told, not met with the usage.
            if (index >= at->size())
                throw std::runtime_error(where + " does not exist: the list holds " +
                                         std::to_string(at->size()) + " entries, 0 to " +
                                         std::to_string(static_cast<long long>(at->size()) - 1));
            at = &(*at)[index];
        }
    }
    return *at;
}

}  // namespace records
