#include "game/state/RecordCopies.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace tarvolin {

namespace {

// The stored form of a copy: a heading line, the record, the cause, the time, then the text.
constexpr std::string_view kHeading = "tarvolin-copy 1\n";

}  // namespace

// Pads the number to ten digits, so 3 gives "Kept/0000000003". The padding makes text order equal
// number order, which List relies on to return kept copies in the order they were taken.
std::string RecordCopies::KeptKey(std::int64_t number) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%010lld", RecordCopies::kKeptPrefix,
                  static_cast<long long>(number));
    return key;
}

namespace {

std::string RollingKey(std::string_view record, const char* slot) {
    return std::string(RecordCopies::kRollingPrefix) + slot + "/" + std::string(record);
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// Accepts at most 18 digits, which fit in 64 bits, so stoll cannot throw here. A key with the kept
// prefix but anything other than digits after it gives nothing.
std::optional<std::int64_t> KeptNumber(std::string_view key) {
    if (!StartsWith(key, RecordCopies::kKeptPrefix)) return std::nullopt;
    std::string_view digits = key.substr(std::string_view(RecordCopies::kKeptPrefix).size());
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoll(std::string(digits));
}

}  // namespace

std::int64_t RecordCopies::SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool RecordCopies::IsCopyKey(std::string_view key) {
    return StartsWith(key, kKeptPrefix) || StartsWith(key, kRollingPrefix);
}

std::string RecordCopies::FormatDate(std::int64_t unixSeconds) {
    const std::time_t when = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

engine::SqlitePreferences::Options RecordCopies::FileOptions(bool readOnly) {
    engine::SqlitePreferences::Options options;
    options.readOnly = readOnly;
    options.fileName = kFileName;
    options.applicationId = kApplicationId;
    return options;
}

RecordCopies::RecordCopies(engine::Preferences& store, Now now)
    : RecordCopies(store, nullptr, std::move(now)) {}

// Neither store is owned, so both must outlive this object; ForgetFile drops the copies file
// before it is closed. An empty clock function is replaced by the system clock.
RecordCopies::RecordCopies(engine::Preferences& store, engine::Preferences* copiesFile, Now now)
    : store_(store), file_(copiesFile), now_(now ? std::move(now) : Now(SystemNow)) {}

// Having no copies file, or nothing to write, counts as success, so callers need not check for
// either.
bool RecordCopies::StoreInFile(const engine::Preferences::Entries& copies) {
    if (file_ == nullptr || copies.empty()) return true;
    if (file_->WriteAll(copies)) return true;
    lastError_ = "the copies file: " + file_->LastError();
    return false;
}

// The copies file first: a copy is never only in the store that may be the one to fail.
bool RecordCopies::WriteCopies(const engine::Preferences::Entries& copies) {
    if (!StoreInFile(copies)) return false;
    // If the store refuses after the file accepted, the call fails but the copy stays in the file.
    // NextNumber also looks there, so the next kept copy does not overwrite it.
    if (store_.WriteAll(copies)) return true;
    lastError_ = store_.LastError();
    return false;
}

// The text goes last because it may contain line breaks of its own. The record name and the cause
// must not, since Read ends each of them at the first one.
std::string RecordCopies::Value(std::string_view record, std::string_view cause, std::int64_t when,
                                std::string_view text) const {
    std::string value(kHeading);
    value.append(record).append("\n").append(cause).append("\n");
    value.append(std::to_string(when)).append("\n").append(text);
    return value;
}

RecordCopies::Entry RecordCopies::KeptEntry(std::int64_t number, std::string_view record,
                                            std::string_view cause, std::string_view text) const {
    return {KeptKey(number), Value(record, cause, now_(), text)};
}

// One more than the highest number in either store, or 1 when there is none; gaps are not
// refilled. Nothing is reserved, so asking twice without a write in between gives the same number.
std::int64_t RecordCopies::NextNumber() const {
    std::int64_t last = 0;
    for (const engine::Preferences* store : {&store_, file_}) {
        if (store == nullptr) continue;
        for (const auto& entry : store->AllEntries())
            if (auto number = KeptNumber(entry.first); number && *number > last) last = *number;
    }
    return last + 1;
}

std::optional<std::string> RecordCopies::Keep(std::string_view record, std::string_view cause,
                                              std::string_view text) {
    const std::int64_t number = NextNumber();
    if (!WriteCopies({KeptEntry(number, record, cause, text)})) return std::nullopt;
    return std::to_string(number);
}

bool RecordCopies::Roll(std::string_view record, std::string_view text) {
    const std::int64_t now = now_();
    const auto& first = kSlots[0];
    auto rolled = lastRolled_.find(record);
    if (rolled == lastRolled_.end()) {
        // The first roll after a start takes the age from the stored copy, so a restart does not
        // reset the wait. INT64_MIN stands for no copy and is tested before the subtraction below,
        // which would overflow with it.
        auto stored = Read(RollingKey(record, first.name));
        rolled = lastRolled_.emplace(std::string(record), stored ? stored->unixSeconds : INT64_MIN)
                     .first;
    }
    if (rolled->second != INT64_MIN && now - rolled->second < first.ageSeconds) return true;

    // Each slot takes what the slot before it held, as long as its own copy is old enough to
    // give up; an empty slot is filled and the move stops there.
    engine::Preferences::Entries writes;
    // Example: the 1m copy is 70 seconds old, the 10m copy 650, and 1h is empty. The new text goes
    // to 1m, the old 1m copy to 10m and the old 10m copy to 1h, where the move stops. Had the 10m
    // copy been only 300 seconds old, just 1m would be written and its old copy dropped.
    std::string carried = Value(record, "rolling", now, text);
    constexpr std::size_t count = std::size(kSlots);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string key = RollingKey(record, kSlots[i].name);
        std::optional<engine::Preferences::Lookup> old;
        if (auto found = store_.Find(key); found.kind == engine::Preferences::Lookup::Kind::Text)
            old = std::move(found);
        writes.emplace_back(key, std::move(carried));
        if (!old || i + 1 == count) break;
        auto next = Read(RollingKey(record, kSlots[i + 1].name));
        if (next && now - next->unixSeconds < kSlots[i + 1].ageSeconds) break;
        // The whole stored value moves on, header included, so a copy keeps the time it was taken
        // as it passes from slot to slot.
        carried = std::move(old->text);
    }
    if (!WriteCopies(writes)) return false;
    // Set only after the write succeeded, so a refused roll is tried again at the next save.
    rolled->second = now;
    return true;
}

std::optional<RecordCopy> RecordCopies::Read(const std::string& key) const {
    if (auto copy = Read(store_, key)) return copy;
    if (file_ != nullptr) return Read(*file_, key);
    return std::nullopt;
}

// Gives nothing for a missing key, a different heading, a header cut short or a time that is not a
// number.
std::optional<RecordCopy> RecordCopies::Read(const engine::Preferences& store,
                                             const std::string& key) {
    auto found = store.Find(key);
    if (found.kind != engine::Preferences::Lookup::Kind::Text) return std::nullopt;
    std::string_view value = found.text;
    if (!StartsWith(value, kHeading)) return std::nullopt;
    value.remove_prefix(kHeading.size());
    std::string_view fields[3];
    for (auto& field : fields) {
        const auto end = value.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        field = value.substr(0, end);
        value.remove_prefix(end + 1);
    }
    RecordCopy copy;
    copy.key = key;
    copy.record = fields[0];
    copy.cause = fields[1];
    try {
        copy.unixSeconds = std::stoll(std::string(fields[2]));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    copy.text = value;
    if (auto number = KeptNumber(key)) {
        copy.id = std::to_string(*number);
    } else {
        const std::size_t slot = std::string_view(kRollingPrefix).size();
        // "Rolling/10m/UserData" yields the slot "10m" and so the id "UserData@10m", the form Get
        // takes apart again.
        copy.id = copy.record + "@" + key.substr(slot, key.find('/', slot) - slot);
    }
    return copy;
}

std::vector<RecordCopy> RecordCopies::List() const {
    // By key, which is the order kept copies were taken in, the store's own copy first.
    std::map<std::string, RecordCopy, std::less<>> found;
    for (const engine::Preferences* store : {&store_, file_}) {
        if (store == nullptr) continue;
        for (const auto& entry : store->AllEntries()) {
            if (!IsCopyKey(entry.first) || found.count(entry.first) > 0) continue;
            // A store entry that cannot be parsed is not added, so the copies file can still
            // supply that key.
            if (auto copy = Read(*store, entry.first)) found.emplace(entry.first, std::move(*copy));
        }
    }
    std::vector<RecordCopy> kept, rolling;
    // Rolling copies stay in key order, which is by text and not by age: 10m, 1d, 1h, 1m.
    for (auto& [key, copy] : found) (KeptNumber(key) ? kept : rolling).push_back(std::move(copy));
    kept.insert(kept.end(), rolling.begin(), rolling.end());
    return kept;
}

std::optional<RecordCopy> RecordCopies::Newest(std::string_view record) const {
    std::optional<RecordCopy> newest;
    // On equal times the later one in the list wins, so a rolling copy beats a kept one of the
    // same second.
    for (auto& copy : List())
        if (copy.record == record && (!newest || copy.unixSeconds >= newest->unixSeconds))
            newest = std::move(copy);
    return newest;
}

std::optional<RecordCopy> RecordCopies::NewestReadable(
    std::string_view record, const std::function<bool(std::string_view text)>& reads) const {
    std::vector<RecordCopy> candidates;
    for (auto& copy : List())
        if (copy.record == record) candidates.push_back(std::move(copy));
    // Newest first, and of copies taken in the same second the one Newest would pick first.
    std::reverse(candidates.begin(), candidates.end());
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const RecordCopy& a, const RecordCopy& b) { return a.unixSeconds > b.unixSeconds; });
    for (auto& copy : candidates)
        if (reads(copy.text)) return std::move(copy);
    return std::nullopt;
}

std::optional<RecordCopy> RecordCopies::Get(std::string_view id) const {
    const auto at = id.find('@');
    if (at == std::string_view::npos) {
        // Ten digits match the padding of KeptKey, and leading zeros make no difference: "3" and
        // "003" name the same copy.
        if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != id.npos)
            return std::nullopt;
        return Read(KeptKey(std::stoll(std::string(id))));
    }
    const std::string slot(id.substr(at + 1));
    // Only the names in kSlots are accepted, so an unknown slot gives nothing without a lookup.
    for (const auto& known : kSlots)
        if (slot == known.name) return Read(RollingKey(id.substr(0, at), known.name));
    return std::nullopt;
}

}  // namespace tarvolin
