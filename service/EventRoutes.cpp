#include "service/Api.h"

namespace service {

namespace {

constexpr std::size_t kMaxEvents = 100;
constexpr std::size_t kMaxParams = 16;
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxTextParam = 256;

// Event and parameter names as the game makes them ("GameStart", "Item0", "item0").
bool IsEventName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

[[noreturn]] void Refuse(std::size_t index, const std::string& why) {
    throw ApiError{http::status::unprocessable_entity, "bad-event",
                   "Event " + std::to_string(index) + ": " + why};
}

Event EventOf(const Json& item, std::size_t index) {
    if (!item.is_object()) Refuse(index, "an event is an object.");
    const auto name = item.find("name");
    if (name == item.end() || !name->is_string() || !IsEventName(name->get<std::string>()))
        Refuse(index, "the name must be 1 to 64 letters, digits, '_', '.' or '-'.");
    const auto at = item.find("at");
    if (at == item.end() || !at->is_number_integer() || at->get<std::int64_t>() < 0)
        Refuse(index, "\"at\" must be its time in seconds since 1970.");
    Json params = Json::object();
    if (const auto given = item.find("params"); given != item.end()) {
        if (!given->is_object() || given->size() > kMaxParams)
            Refuse(index, "\"params\" must be an object of at most 16 values.");
        for (const auto& [key, value] : given->items()) {
            if (!IsEventName(key)) Refuse(index, "a parameter name is not valid.");
            const bool scalar =
                value.is_number() || value.is_boolean() ||
                (value.is_string() && value.get_ref<const std::string&>().size() <= kMaxTextParam);
            if (!scalar) Refuse(index, "parameter values are numbers, booleans or short texts.");
        }
        params = *given;
    }
    for (const auto& [key, value] : item.items())
        if (key != "name" && key != "at" && key != "params") Refuse(index, "unknown field.");
    return {name->get<std::string>(), params.dump(), at->get<std::int64_t>()};
}

}  // namespace

Json PostEvents(Api& api, Call& call) {
    api.Authenticate(call);
    const auto body = Api::JsonBody(call);
    const auto list = body.find("events");
    if (list == body.end() || !list->is_array() || list->empty() || list->size() > kMaxEvents)
        throw ApiError{http::status::bad_request, "bad-field",
                       "\"events\" must be a list of 1 to 100 events."};
    std::vector<Event> events;
    for (std::size_t i = 0; i < list->size(); ++i) events.push_back(EventOf((*list)[i], i));
    api.storage().AddEvents(call.accountId, events, api.Now());
    return {{"accepted", events.size()}};
}

}  // namespace service
