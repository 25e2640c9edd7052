#include "RecordInspector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "RecordPath.h"
#include "game/data/GameData.h"
#include "game/state/Base64.h"
#include "game/state/DataManager.h"
#include "game/state/RecordJson.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

namespace records {

using tarvolin::DataManager;
using tarvolin::RecordJson;
using tarvolin::RecordText;

namespace {

// A new record needs its name here and in CheckName's message, and a branch of its own in Decode
// and Encode, which treat every name other than UserData and VersionData as TutorialData.
constexpr std::array<std::string_view, 3> kRecords = {"UserData", "VersionData", "TutorialData"};

void CheckName(std::string_view name) {
    for (auto known : kRecords)
        if (known == name) return;
    throw std::runtime_error("\"" + std::string(name) +
                             "\" is not a record (UserData, VersionData, TutorialData)");
}

// Goes from text to object graph to typed record to JSON and throws at the first step that fails.
// Other methods also call it only to learn whether the text can be read, and drop the result.
RecordInspector::Json Decode(std::string_view name, const std::string& text) {
    if (name == "UserData") {
        return RecordJson::FromUserData(
            DataManager::UserData::Codec::FromGraph(RecordText::Decode(text)));
    }
    if (name == "VersionData") {
        return RecordJson::FromVersionData(
            DataManager::VersionData::Codec::FromGraph(RecordText::Decode(text)));
    }
    return RecordJson::FromTutorialData(
        DataManager::TutorialData::Codec::FromGraph(RecordText::Decode(text)));
}

// The stored text of a record given as JSON; throws RecordError naming a bad field.
std::string Encode(std::string_view name, const RecordInspector::Json& json) {
    if (name == "UserData")
        return RecordText::Encode(
            DataManager::UserData::Codec::ToGraph(RecordJson::ToUserData(json)));
    if (name == "VersionData") {
        return RecordText::Encode(
            DataManager::VersionData::Codec::ToGraph(RecordJson::ToVersionData(json)));
    }
    return RecordText::Encode(
        DataManager::TutorialData::Codec::ToGraph(RecordJson::ToTutorialData(json)));
}

// A player record whose edited value the game would fit to its balance tables on loading (a
// level past its table, a look it cannot show).
void RefuseWhatTheTablesWouldFit(const RecordPath& path, std::string_view key,
                                 std::string_view text, RecordInspector::Json after) {
    // Without the tables (the game's assets not beside the tool) there is nothing to fit to.
    if (tarvolin::GameData::heroBulletList.empty()) return;
    DataManager::UserData user = RecordJson::ToUserData(after);
    user.FitToTables();
    RecordInspector::Json fitted = RecordJson::FromUserData(user);
    if (path.Find(fitted) != path.Find(after))
        throw std::runtime_error(std::string(key) + " " + std::string(text) +
                                 " is past what the balance tables hold: the game would fit it "
                                 "back on loading");
}

bool IsRecord(std::string_view key) {
    return std::find(kRecords.begin(), kRecords.end(), key) != kRecords.end();
}

// Why the game's own reader refuses `value` as record `name`; empty when it reads it.
std::string WhyUnreadable(std::string_view name, const engine::Preferences::Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) return "it is a number, and a record is stored as text";
    if (text->empty()) return "the text is empty";
    try {
        Decode(name, *text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// A value longer than any record the game reads is refused, forced or not: it would only take
// the disk, twice over with its copy.
void CheckLength(std::string_view key, std::size_t length) {
    const std::size_t limit =
        RecordInspector::kMaxValueLength +
        (tarvolin::RecordCopies::IsCopyKey(key) ? RecordInspector::kCopyHeadingRoom : 0);
    if (length <= limit) return;
    throw std::runtime_error("\"" + std::string(key) + "\" is " + std::to_string(length) +
                             " bytes long, more than the " + std::to_string(limit) +
                             " a value may take (the game reads no record over " +
                             std::to_string(tarvolin::RecordText::kMaxTextLength) + " bytes)");
}

// The whole of `in`, refused as soon as it passes the cap, so a huge file is never read whole.
std::string ReadCapped(std::istream& in) {
    std::string text;
    std::array<char, 1 << 16> chunk;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (text.size() > RecordInspector::kMaxImportBytes)
            throw std::runtime_error(
                "the file is larger than the " +
                std::to_string(RecordInspector::kMaxImportBytes / (1024 * 1024)) +
                " MB an import may take; a store the game writes is far smaller");
    }
    return text;
}

// The value under `key` with its kind; the store is small, so a full read is cheap.
std::optional<engine::Preferences::Value> Stored(const engine::Preferences& store,
                                                 std::string_view key) {
    for (auto& [stored, value] : store.AllEntries())
        if (stored == key) return std::move(value);
    return std::nullopt;
}

// The length of the UTF-8 sequence at the start of `text`, 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view text) {
    // Plain char may be signed, and a byte such as 0xEA would then be negative and pass for ASCII
    // in the comparisons below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte without a check, so the text must not be empty; both callers stop at
    // the end of theirs.
    const unsigned char lead = byte(0);
    // The first byte alone gives the length: 0xEA, for one, starts three bytes. 0x80 to 0xBF can
    // only continue a sequence, and 0xC0 and 0xC1 could only start an overlong one, so they give
    // 0.
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    // A sequence cut off by the end of the text is not valid: EA B0 has two bytes where three are
    // due.
    if (length == 0 || length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, UTF-16 halves and code points past U+10FFFF.
    if (lead == 0xE0 && byte(1) < 0xA0) return 0;
    // ED A0 80 would be U+D800, the first of the UTF-16 halves, while ED 9F BF is U+D7FF and still
    // valid.
    if (lead == 0xED && byte(1) >= 0xA0) return 0;
    if (lead == 0xF0 && byte(1) < 0x90) return 0;
    if (lead == 0xF4 && byte(1) >= 0x90) return 0;
    return length;
}

// A big integer as a record shows it: digits, perhaps after a minus sign.
bool IsWholeNumber(std::string_view text) {
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// An empty text counts as valid.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Text to show: every byte that is not part of valid UTF-8 is written as \xNN.
std::string Escaped(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = Utf8Length(text.substr(i)); length > 0) {
            shown.append(text.substr(i, length));
            i += length;
        } else {
            // An escape takes a backslash, an x, two digits and the closing nul, 5 of the 8 bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
            shown += escape;
            // Moves on by one byte only, so valid text right after a stray byte is still shown: FF
            // FE followed by a word gives \xFF\xFE and then the word itself.
            ++i;
        }
    }
    return shown;
}

// The JSON with its texts made showable, so printing it never fails on a stray byte.
RecordInspector::Json Printable(RecordInspector::Json json) {
    if (json.is_string()) return Escaped(json.get<std::string>());
    if (json.is_array())
        for (auto& item : json) item = Printable(std::move(item));
    if (json.is_object()) {
        // A key cannot be changed in place, so the object is built anew, member by member in the
        // order it was read.
        RecordInspector::Json shown = RecordInspector::Json::object();
        for (auto& [key, value] : json.items()) shown[Escaped(key)] = Printable(value);
        return shown;
    }
    return json;
}

// A stored text in an export file: as it is when it is UTF-8, else its bytes in Base64, so
// that an import brings back exactly what was stored.
constexpr const char* kBytesField = "base64";

// The export file's mark and format number, so that import refuses any other JSON.
constexpr const char* kExportMark = "tarvolin-store";
// Import takes only files with exactly this number, so a change in how the values are laid out
// calls for a new one.
constexpr int kExportFormat = 1;

}  // namespace

// The name picks the decoder and the key picks the stored text. A bad record becomes an object
// with its reason instead of an exception, so one damaged record does not stop the dump of the
// others.
RecordInspector::Json RecordInspector::Record(std::string_view name, std::string_view key) const {
    std::string text = store_.GetString(key);
    if (text.empty()) return nullptr;
    try {
        return Decode(name, text);
    } catch (const std::exception& e) {
        return Json{{"unreadable", e.what()}};
    }
}

RecordInspector::Json RecordInspector::Dump() const {
    Json all;
    for (auto name : kRecords) all[std::string(name)] = Record(name, name);
    all["copies"] = Backups();
    // The rows of the copies have been made printable already. An escape consists of plain ASCII,
    // so going over it a second time leaves it as it is.
    return Printable(std::move(all));
}

RecordInspector::Json RecordInspector::Backups() const {
    Json list = Json::array();
    for (const auto& copy : copies_.List()) {
        Json row{{"id", copy.id},
                 {"date", tarvolin::RecordCopies::FormatDate(copy.unixSeconds)},
                 {"record", copy.record},
                 {"cause", copy.cause}};
        if (copy.record == "UserData") {
            // A copy that cannot be decoded stays in the list with the reason in its row, since it
            // can still be restored by its id.
            try {
                const auto user =
                    DataManager::UserData::Codec::FromGraph(RecordText::Decode(copy.text));
                row["steel"] = user.steel.ToString();
                row["touchCount"] = user.touchCount.ToString();
            } catch (const std::exception& e) {
                row["unreadable"] = e.what();
            }
        }
        // A record name, a cause or an error message may carry stray bytes from the stored text,
        // so the whole row is escaped.
        list.push_back(Printable(std::move(row)));
    }
    return list;
}

std::optional<engine::Preferences::Entries::value_type> RecordInspector::KeepBeforeReplacing(
    std::string_view name, const engine::Preferences::Value& replacement, std::string_view cause,
    std::int64_t number) const {
    using Kind = engine::Preferences::Lookup::Kind;
    const auto stored = store_.Find(name);
    // What cannot be read cannot be kept, so it is not replaced either.
    if (stored.kind == Kind::Unreadable)
        throw std::runtime_error(std::string(name) + " could not be read: " + stored.error +
                                 "; nothing was changed");
    if (stored.kind == Kind::Absent) return std::nullopt;
    const auto* text = std::get_if<std::string>(&replacement);
    const bool same =
        stored.kind == Kind::Text
            ? text != nullptr && *text == stored.text
            : text == nullptr && std::to_string(std::get<int>(replacement)) == stored.text;
    if (same) return std::nullopt;
    return copies_.KeptEntry(number, name, cause, stored.text);
}

void RecordInspector::Replace(std::string_view name, engine::Preferences::Value value,
                              std::string_view cause) {
    engine::Preferences::Entries writes;
    if (auto kept = KeepBeforeReplacing(name, value, cause, copies_.NextNumber()))
        writes.push_back(std::move(*kept));
    writes.emplace_back(std::string(name), std::move(value));
    if (!WriteWithCopies(writes))
        throw std::runtime_error("could not save \"" + std::string(name) + "\": " + lastError_ +
                                 "; nothing was changed");
}

std::string RecordInspector::Restore(std::string_view id) {
    const auto copy = copies_.Get(id);
    if (!copy)
        throw std::runtime_error("there is no copy \"" + std::string(id) +
                                 "\" (tarvolin-records backups lists them)");
    engine::Preferences::Entries writes;
    if (auto kept = KeepBeforeReplacing(copy->record, engine::Preferences::Value(copy->text),
                                        "restore", copies_.NextNumber()))
        writes.push_back(std::move(*kept));
    writes.emplace_back(copy->record, copy->text);
    const bool rebuilding = std::none_of(kRecords.begin(), kRecords.end(), [&](auto name) {
        return store_.Find(name).kind != engine::Preferences::Lookup::Kind::Absent;
    });
    if (rebuilding) {
        for (auto name : kRecords)
            if (name != copy->record)
                if (auto newest = copies_.Newest(name)) writes.emplace_back(name, newest->text);
    }
    if (!WriteWithCopies(writes))
        throw std::runtime_error("could not restore copy " + std::string(id) + ": " + lastError_ +
                                 "; nothing was changed");
    try {
        Decode(copy->record, copy->text);
    } catch (const std::exception& e) {
        return "warning: the game cannot read this copy (" + std::string(e.what()) +
               "); it will keep it again and start " + copy->record + " fresh";
    }
    return {};
}

std::string RecordInspector::Get(std::string_view key) const {
    const auto value = Stored(store_, key);
    if (!value) throw std::runtime_error("\"" + std::string(key) + "\" is not stored");
    if (const int* number = std::get_if<int>(&*value)) return std::to_string(*number);
    return std::get<std::string>(*value);
}

std::string RecordInspector::Set(std::string_view key, std::string_view text, bool force) {
    if (key.substr(0, std::string_view(tarvolin::RecordCopies::kKeptPrefix).size()) ==
            tarvolin::RecordCopies::kKeptPrefix &&
        store_.HasKey(key))
        throw std::runtime_error("\"" + std::string(key) +
                                 "\" is a kept copy, which is never overwritten");
    CheckLength(key, text.size());
    if (IsRecord(key)) {
        engine::Preferences::Value value{std::string(text)};
        const std::string why = WhyUnreadable(key, value);
        if (!why.empty() && !force)
            throw std::runtime_error("the game cannot read this " + std::string(key) + " (" + why +
                                     "); nothing was changed (--force stores it anyway)");
        Replace(key, std::move(value), "set");
        if (why.empty()) return {};
        return "warning: the game cannot read this " + std::string(key) + " (" + why +
               "); it will keep it as a copy (tarvolin-records backups) and start that record "
               "fresh";
    }
    bool written = false;
    const auto stored = Stored(store_, key);
    if (stored && std::holds_alternative<int>(*stored)) {
        std::size_t used = 0;
        int number = 0;
        try {
            number = std::stoi(std::string(text), &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != text.size())
            throw std::runtime_error("\"" + std::string(key) + "\" holds a number; \"" +
                                     std::string(text) + "\" is not one");
        written = store_.SetInt(key, number);
    } else {
        written = store_.SetString(key, text);
    }
    if (!written)
        throw std::runtime_error("could not save \"" + std::string(key) +
                                 "\": " + store_.LastError());
    return {};
}

// The strict counterpart of Record: a missing or damaged record throws with its name and the
// reason, as there is nothing in it that a path could point to.
RecordInspector::Json RecordInspector::Readable(std::string_view name) const {
    CheckName(name);
    const std::string text = store_.GetString(name);
    if (text.empty())
        throw std::runtime_error(std::string(name) +
                                 " is not stored; run the game once or import a file");
    try {
        return Decode(name, text);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(name) + " cannot be read: " + e.what());
    }
}

std::string RecordInspector::Value(std::string_view key) const {
    RecordPath path = RecordPath::Parse(key);
    Json record = Readable(path.record);
    // Find gives a reference into the local record, so the record has to live as long as the value
    // is used.
    Json& value = path.Find(record);
    return value.is_string() ? value.get<std::string>() : value.dump(2);
}

void RecordInspector::Edit(std::string_view key, std::string_view text) {
    RecordPath path = RecordPath::Parse(key);
    Json record = Readable(path.record);
    Json& value = path.Find(record);
    if (value.is_string()) {
        // Taken as dump shows it ("0", quoted JSON) or bare (0): both mean the text 0.
        Json quoted = Json::parse(text, nullptr, false);
        std::string edited = !quoted.is_discarded() && quoted.is_string()
                                 ? quoted.get<std::string>()
                                 : std::string(text);
        // Steel and the lifetime counts never go below zero in the game, which would have to
        // repair such a value.
        if (IsWholeNumber(value.get<std::string>()) && !edited.empty() && edited[0] == '-')
            throw std::runtime_error(std::string(key) +
                                     " cannot be negative: the game's steel and "
                                     "counts never go below zero");
        value = std::move(edited);
    } else {
        Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded())
            throw std::runtime_error("\"" + std::string(text) + "\" is not JSON");
        // A list's length is the game's tables' (levels of each support weapon, the achievements'
        // steps, the three items): another length would be cut or filled by the game.
        if (value.is_array() && (!parsed.is_array() || parsed.size() != value.size()))
            throw std::runtime_error(std::string(key) + " holds " + std::to_string(value.size()) +
                                     " entries, and an edit keeps that length");
        if (value.is_number_integer() && parsed.is_number() && parsed.get<double>() < 0 &&
            value.get<long long>() >= 0)
            throw std::runtime_error(std::string(key) +
                                     " cannot be negative: the game never sets it "
                                     "below zero");
        value = std::move(parsed);
    }
    if (path.record == "UserData") RefuseWhatTheTablesWouldFit(path, key, text, record);
    Save(path.record, record);
}

void RecordInspector::Export(std::ostream& out) const {
    // A sorted map, as the store's own order: an ordered object would search every key before
    // it on each insert. The file's two top keys sort as they always stood.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : store_.AllEntries()) {
        if (!IsUtf8(key))
            throw std::runtime_error("the store holds a key that is not UTF-8 (\"" + Escaped(key) +
                                     "\"); it was not made by the game");
        if (const int* number = std::get_if<int>(&value)) {
            values[key] = *number;
        } else if (const auto& text = std::get<std::string>(value); IsUtf8(text)) {
            values[key] = text;
        } else {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
            values[key] = {{kBytesField, tarvolin::Base64::Encode({bytes, text.size()})}};
        }
    }
    nlohmann::json file{{kExportMark, kExportFormat}, {"values", std::move(values)}};
    try {
        out << file.dump(2) << "\n";
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("a stored text is not UTF-8, so it cannot go into a "
                                             "JSON file: ") +
                                 e.what());
    }
}

void RecordInspector::Import(std::istream& in, bool force) {
    // Parsed into sorted maps: an ordered object searches every key before it on each insert,
    // which made a large file take minutes under the folder's lock.
    const nlohmann::json file = nlohmann::json::parse(ReadCapped(in), nullptr, false);
    if (file.is_discarded() || !file.is_object() || !file.contains(kExportMark) ||
        !file.contains("values") || !file.at("values").is_object())
        throw std::runtime_error("the file is not a store exported by tarvolin-records");
    if (file.at(kExportMark) != kExportFormat)
        throw std::runtime_error("the file's format " + file.at(kExportMark).dump() +
                                 " is not one this tool reads (" + std::to_string(kExportFormat) +
                                 ")");
    const nlohmann::json& values = file.at("values");
    if (values.size() > kMaxImportKeys)
        throw std::runtime_error("the file holds " + std::to_string(values.size()) +
                                 " keys, more than the " + std::to_string(kMaxImportKeys) +
                                 " an import may take; a store the game writes holds far fewer");
    // Every value is checked before the first is written.
    engine::Preferences::Entries incoming;
    incoming.reserve(values.size());
    for (const auto& [key, value] : values.items()) {
        const bool number = value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                            value <= std::numeric_limits<int>::max();
        const bool bytes = value.is_object() && value.size() == 1 && value.contains(kBytesField) &&
                           value[kBytesField].is_string();
        if (number) {
            incoming.emplace_back(key, value.get<int>());
        } else if (value.is_string()) {
            incoming.emplace_back(key, value.get<std::string>());
        } else if (bytes) {
            try {
                const auto decoded =
                    tarvolin::Base64::Decode(value[kBytesField].get<std::string>());
                incoming.emplace_back(key, std::string(decoded.begin(), decoded.end()));
            } catch (const std::exception& e) {
                throw std::runtime_error("\"" + key + "\": " + e.what());
            }
        } else {
            throw std::runtime_error("\"" + key + "\" holds " + value.dump() +
                                     ", neither a text nor a whole number");
        }
        if (const auto* text = std::get_if<std::string>(&incoming.back().second))
            CheckLength(key, text->size());
        if (IsRecord(key) && !force) {
            if (const std::string why = WhyUnreadable(key, incoming.back().second); !why.empty())
                throw std::runtime_error("the file's " + key +
                                         " is not a record the game can read (" + why +
                                         "); nothing was imported (--force imports it anyway)");
        }
    }
    engine::Preferences::Entries writes;
    // The copies this import keeps are numbered above every kept copy of the store and of the
    // file, so none of them lands on a number that the file brings with it.
    std::int64_t number = copies_.NextNumber();
    const std::string_view kept = tarvolin::RecordCopies::kKeptPrefix;
    for (const auto& entry : incoming) {
        const std::string& key = entry.first;
        if (key.rfind(kept, 0) != 0) continue;
        const std::string digits = key.substr(kept.size());
        if (digits.empty() || digits.size() > 18 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        number = std::max<std::int64_t>(number, std::stoll(digits) + 1);
    }
    for (const auto& [key, value] : incoming) {
        if (!IsRecord(key)) continue;
        if (auto kept = KeepBeforeReplacing(key, value, "import", number)) {
            writes.push_back(std::move(*kept));
            ++number;
        }
    }
    // A kept copy is never overwritten, in the store or in the copies file: the file's own copy
    // takes a new number instead.
    const auto keptElsewhere = [&](const std::string& key,
                                   const engine::Preferences::Value& value) {
        for (const engine::Preferences* holder : {&store_, copiesFile_}) {
            if (holder == nullptr) continue;
            const auto found = holder->Find(key);
            if (found.kind == engine::Preferences::Lookup::Kind::Absent) continue;
            const auto* text = std::get_if<std::string>(&value);
            if (found.kind != engine::Preferences::Lookup::Kind::Text || text == nullptr ||
                found.text != *text)
                return true;
        }
        return false;
    };
    writes.reserve(writes.size() + incoming.size());
    for (auto& [key, value] : incoming) {
        if (key.rfind(tarvolin::RecordCopies::kKeptPrefix, 0) == 0 && keptElsewhere(key, value))
            writes.emplace_back(tarvolin::RecordCopies::KeptKey(number++), std::move(value));
        else
            writes.emplace_back(std::move(key), std::move(value));
    }
    if (!WriteWithCopies(writes))
        throw std::runtime_error("could not import: " + lastError_ + "; nothing was changed");
}

// The copies go into their file before the store is touched, so the old text is kept there before
// its record is replaced. If the store then refuses, the file holds a copy more than it needs,
// which does no harm. On failure the reason is left in lastError_ for the caller's message.
bool RecordInspector::WriteWithCopies(const engine::Preferences::Entries& writes) {
    engine::Preferences::Entries copies;
    for (const auto& entry : writes)
        if (tarvolin::RecordCopies::IsCopyKey(entry.first)) copies.push_back(entry);
    // If the copies cannot be put in their file, the store is not written at all.
    if (!copies_.StoreInFile(copies)) {
        lastError_ = copies_.LastError();
        return false;
    }
    // The callers report that nothing was changed, which rests on WriteAll taking every entry or
    // none.
    if (store_.WriteAll(writes)) return true;
    lastError_ = store_.LastError();
    return false;
}

void RecordInspector::Save(std::string_view name, const Json& json) {
    Replace(name, Encode(name, json), "edit");
}

}  // namespace records
