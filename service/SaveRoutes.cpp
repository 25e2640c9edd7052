#include <charconv>

#include "service/Api.h"
#include "service/SaveRecords.h"

namespace service {

namespace {

constexpr const char* kRecordNames[] = {"UserData", "VersionData", "TutorialData"};

Json SummaryJson(const SaveSummary& summary) {
    return {{"steel", summary.steel},
            {"touches", summary.touches},
            {"steel_max", summary.steelMax},
            {"play_time", summary.playTime},
            {"saved_at", summary.savedAt}};
}

std::string ETag(std::int64_t version) { return "\"" + std::to_string(version) + "\""; }

// The version an If-Match header names: a plain number or a quoted one, as ETag gives it.
std::int64_t MatchedVersion(std::string_view header) {
    if (header.size() >= 2 && header.front() == '"' && header.back() == '"')
        header = header.substr(1, header.size() - 2);
    std::int64_t version = 0;
    const auto [end, error] =
        std::from_chars(header.data(), header.data() + header.size(), version);
    if (header.empty() || error != std::errc() || end != header.data() + header.size() ||
        version < 1)
        throw ApiError{http::status::bad_request, "bad-if-match",
                       "If-Match must name a save version, a whole number from 1."};
    return version;
}

SaveRecords RecordsOf(const Json& body) {
    const auto records = body.find("records");
    if (records == body.end() || !records->is_object())
        throw ApiError{http::status::bad_request, "bad-field",
                       "The field \"records\" must be an object."};
    for (const auto& [name, value] : records->items()) {
        bool known = false;
        for (const char* record : kRecordNames) known = known || name == record;
        if (!known)
            throw ApiError{http::status::unprocessable_entity, "unknown-record",
                           "Only UserData, VersionData and TutorialData are records."};
    }
    SaveRecords out;
    std::string* fields[] = {&out.userData, &out.versionData, &out.tutorialData};
    for (int i = 0; i < 3; ++i) {
        const auto found = records->find(kRecordNames[i]);
        if (found == records->end() || !found->is_string())
            throw ApiError{http::status::unprocessable_entity, "missing-record",
                           std::string(kRecordNames[i]) + " must be given, as its stored text."};
        *fields[i] = found->get<std::string>();
    }
    return out;
}

}  // namespace

Response ReadSave(Api& api, Call& call) {
    api.Authenticate(call);
    const auto save = api.storage().LatestSave(call.accountId);
    if (!save)
        throw ApiError{http::status::not_found, "no-save", "This account has no cloud save yet."};
    auto response = JsonResponse(http::status::ok,
                                 Json{{"version", save->version},
                                      {"records",
                                       {{"UserData", save->records.userData},
                                        {"VersionData", save->records.versionData},
                                        {"TutorialData", save->records.tutorialData}}},
                                      {"summary", SummaryJson(save->summary)}},
                                 call.request.version(), call.request.keep_alive());
    response.set(http::field::etag, ETag(save->version));
    response.prepare_payload();
    return response;
}

Response WriteSave(Api& api, Call& call) {
    api.Authenticate(call);
    const auto ifMatch = call.request[http::field::if_match];
    const auto ifNoneMatch = call.request[http::field::if_none_match];
    SaveWrite write;
    if (!ifMatch.empty() && !ifNoneMatch.empty())
        throw ApiError{http::status::bad_request, "bad-precondition",
                       "Send If-Match or If-None-Match, not both."};
    if (!ifMatch.empty()) {
        write.replaces = MatchedVersion(std::string_view(ifMatch.data(), ifMatch.size()));
    } else if (ifNoneMatch != "*") {
        throw ApiError{http::status::precondition_required, "precondition-required",
                       "A save names the version it replaces (If-Match), or If-None-Match: * "
                       "for the first."};
    }

    write.records = RecordsOf(Api::JsonBody(call));
    auto checked = CheckRecords(write.records, api.Now());
    if (auto* problem = std::get_if<RecordProblem>(&checked))
        throw ApiError{http::status::unprocessable_entity, problem->error, problem->reason};
    write.summary = std::get<SaveSummary>(checked);

    const auto result = api.storage().PutSave(call.accountId, write, api.Now());
    if (!result.written) {
        Json body{{"error", "stale-save"},
                  {"reason", "The cloud save has changed since the version this write replaces."},
                  {"version", nullptr},
                  {"summary", nullptr}};
        if (result.current) {
            body["version"] = result.current->version;
            body["summary"] = SummaryJson(result.current->summary);
        }
        return JsonResponse(http::status::precondition_failed, body, call.request.version(),
                            call.request.keep_alive());
    }
    auto response = JsonResponse(http::status::ok, Json{{"version", result.version}},
                                 call.request.version(), call.request.keep_alive());
    response.set(http::field::etag, ETag(result.version));
    response.prepare_payload();
    return response;
}

}  // namespace service
