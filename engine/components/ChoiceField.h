#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/scene/SceneLoader.h"

namespace engine {

// Reads a field whose value is one word out of a fixed set ("left", "center", "right"); any
// other value fails naming the file, the field's JSON path and the words allowed.
template <class E>
E ReadChoice(Fields& fields, const char* key, E current,
             std::initializer_list<std::pair<const char*, E>> choices) {
    const nlohmann::json* value = fields.Raw(key);
    if (!value) return current;
    if (value->is_string())
        for (const auto& [word, choice] : choices)
            if (value->get<std::string>() == word) return choice;
    std::string allowed;
    for (const auto& choice : choices)
        allowed += (allowed.empty() ? "\"" : ", \"") + std::string(choice.first) + "\"";
    fields.Fail(key, "expected one of " + allowed + ", found " + value->dump());
}

}  // namespace engine
