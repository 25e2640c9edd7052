#include "game/state/DataManager.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/Runtime.h"
#include "game/state/RecordError.h"
#include "game/state/RecordStore.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

namespace tarvolin {

namespace {

// The copies file of the data folder. One that cannot be used is moved aside and a fresh one
// made; failing that the game runs with its copies in the store only, and says so.
std::unique_ptr<engine::SqlitePreferences> OpenCopiesFile(const std::filesystem::path& folder,
                                                          engine::Log& log) {
    const auto options = RecordCopies::FileOptions(false);
    try {
        auto file = std::make_unique<engine::SqlitePreferences>(folder, options);
        if (const auto& damage = file->logDamage())
            log.Error("the copies file's write-ahead log was damaged (" + damage->why +
                      "): kept aside as " + damage->aside.string() +
                      "; its latest copies may be missing (tarvolin-records backups)");
        return file;
    } catch (const engine::PreferencesError& e) {
        log.Error(e.what());
    }
    try {
        const auto aside = engine::SqlitePreferences::SetAside(folder, RecordCopies::kFileName);
        log.Error("the copies file was moved aside to " + aside.string() + "; a new one is made");
        return std::make_unique<engine::SqlitePreferences>(folder, options);
    } catch (const engine::PreferencesError& e) {
        log.Error(std::string(e.what()) + "; the copies are kept in the store only");
    }
    return nullptr;
}

// Whether the record's own reader takes `text`, as loading it would.
template <class T>
bool Reads(std::string_view text) {
    try {
        (void)T::Codec::FromGraph(RecordText::Decode(text));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

DataManager::DataManager() = default;

DataManager::DataManager(const DataManager& other) : Singleton<DataManager>(other) {}

DataManager::~DataManager() = default;

void DataManager::Awake() {
    engine::Runtime& rt = runtime();
    Environment environment;
    environment.preferences = rt.preferences;
    environment.log = rt.log;
    environment.random = rt.random;
    if (rt.platform != nullptr) {
        environment.developmentEnvironment = rt.platform->IsDevelopmentEnvironment();
        environment.applicationVersion = rt.platform->ApplicationVersion();
    }
    if (environment.applicationVersion.empty()) environment.applicationVersion = TARVOLIN_VERSION;
    if (!rt.dataFolder.empty()) {
        engine::Log fallback;
        copiesFile_ = OpenCopiesFile(rt.dataFolder, rt.log != nullptr ? *rt.log : fallback);
        environment.copies = copiesFile_.get();
    }
    LoadRecords(environment);
}

void DataManager::CloseCopiesFile() {
    if (store_ != nullptr) store_->copies().ForgetFile();
    environment_.copies = nullptr;
    copiesFile_.reset();
}

void DataManager::SetCopiesClock(std::function<std::int64_t()> now) {
    environment_.now = now;
    if (store_ != nullptr) store_->copies().SetNow(std::move(now));
}

void DataManager::LoadRecords(const Environment& environment) {
    if (environment.preferences == nullptr) {
        throw std::logic_error("DataManager: the runtime has no preferences store to load from");
    }
    environment_ = environment;
    freshStarts_.clear();
    store_ = std::make_unique<RecordStore>(*environment.preferences, environment.log,
                                           environment.now, environment.copies);
    store_->SetFailingListener([this](bool failing) { saveFailureListener.Invoke(failing); });
    KeepLostRecords();
    KeepCopiesOfADamagedLog();
    if (environment_.developmentEnvironment) {
        try {
            LoadAll();
        } catch (const StoreReadError& e) {
            Stop(e.what());
        } catch (const std::exception& e) {
            store_->Error(kParsingError);
            store_->Error(std::string(e.what()) + "; clearing the preferences store");
            KeepEveryRecord("cleared");
            store_->ClearAllButCopies();
            LoadEachOnItsOwn();
        }
    } else {
        LoadEachOnItsOwn();
    }
    Adopt();
    _versionData->VersionCheck(environment_.applicationVersion);
}

bool DataManager::savesFailing() const { return store_ != nullptr && store_->anyFailing(); }

bool DataManager::SaveInOneCommit(const std::function<void()>& work) {
    if (store_ == nullptr) {
        work();
        return true;
    }
    store_->BeginBatch();
    try {
        work();
    } catch (...) {
        store_->EndBatch();
        throw;
    }
    return store_->EndBatch();
}

void DataManager::Stop(const std::string& why) {
    const std::string message = why + "; nothing was changed and the game stops";
    store_->Error(message);
    throw std::runtime_error(message);
}

// Before the development mode clears the store, every record it holds is kept, readable or
// not, so a slip of the hand costs nothing.
void DataManager::KeepEveryRecord(const char* cause) {
    for (const char* key : {UserData::kKey, TutorialData::kKey, VersionData::kKey}) {
        const auto stored = store_->Find(key);
        if (stored.kind == engine::Preferences::Lookup::Kind::Unreadable)
            Stop(std::string(key) + " could not be read: " + stored.error);
        if (stored.kind == engine::Preferences::Lookup::Kind::Absent) continue;
        if (!store_->Keep(key, cause, stored.text))
            Stop("could not keep a copy of " + std::string(key) + " before clearing the store");
    }
}

// A record missing from the store while the copies file holds copies of it means the store
// was lost (a dying disk, a deleted file). Its newest copy would soon be rolled over by the
// fresh record, so it is kept under a number first.
void DataManager::KeepLostRecords() {
    if (environment_.copies == nullptr) return;
    KeepIfLost<UserData>();
    KeepIfLost<TutorialData>();
    KeepIfLost<VersionData>();
}

template <class T>
void DataManager::KeepIfLost() {
    if (store_->Find(T::kKey).kind != engine::Preferences::Lookup::Kind::Absent) return;
    const auto id = KeepNewestReadable<T>("store lost");
    if (!id) return;
    freshStarts_.push_back({T::kKey, id});
    store_->Error(std::string(T::kKey) +
                  " is missing from the store but the copies file holds it: kept as copy " + *id +
                  " (tarvolin-records restore " + *id + ")");
}

// A damaged write-ahead log opened the store at its last commit that reads, older than what
// was saved. The copies file was written after each of those saves, so a copy that differs from
// what opened is likely the newer progress: it is kept under a number before a save can roll it
// over, and named to the player.
void DataManager::KeepCopiesOfADamagedLog() {
    const auto* store = dynamic_cast<const engine::SqlitePreferences*>(environment_.preferences);
    if (store == nullptr || !store->logDamage()) return;
    const auto& damage = *store->logDamage();
    store_->Error("the store's write-ahead log was damaged (" + damage.why + "): kept aside as " +
                  damage.aside.string() +
                  "; the store opened at its last commit that reads (tarvolin-records backups)");
    const std::size_t before = freshStarts_.size();
    KeepIfNewerThanTheStore<UserData>();
    KeepIfNewerThanTheStore<TutorialData>();
    KeepIfNewerThanTheStore<VersionData>();
    // The player hears of it even when no copy differs: the newest saves may be gone with it.
    if (freshStarts_.size() == before) freshStarts_.push_back({UserData::kKey, std::nullopt, true});
}

template <class T>
void DataManager::KeepIfNewerThanTheStore() {
    const auto stored = store_->Find(T::kKey);
    // A record gone with the log is kept as a lost one already.
    if (stored.kind == engine::Preferences::Lookup::Kind::Absent) return;
    // The store's own copies went back with it; the copies file's are the ones to trust.
    if (environment_.copies == nullptr) return;
    const auto newest = RecordCopies(*environment_.copies).NewestReadable(T::kKey, Reads<T>);
    if (!newest ||
        (stored.kind == engine::Preferences::Lookup::Kind::Text && newest->text == stored.text))
        return;
    const auto id = store_->Keep(T::kKey, "newer than the store", newest->text);
    if (!id)
        Stop("could not keep the copy of " + std::string(T::kKey) +
             " that is newer than the store");
    freshStarts_.push_back({T::kKey, id, true});
    store_->Error("the newest copy of " + std::string(T::kKey) + " (" +
                  RecordCopies::FormatDate(newest->unixSeconds) +
                  ") differs from the store: kept as copy " + *id + " (tarvolin-records restore " +
                  *id + ")");
}

// The rolling copies take every save of the fresh record, so the newest copy that still reads,
// rolling or kept, is kept under a number (never overwritten) before the first of those saves.
template <class T>
std::optional<std::string> DataManager::KeepNewestReadable(const char* cause) {
    const auto newest = store_->copies().NewestReadable(T::kKey, Reads<T>);
    if (!newest) return std::nullopt;
    const auto id = store_->Keep(T::kKey, cause, newest->text);
    if (!id)
        Stop("could not keep a copy of the last " + std::string(T::kKey) + " that reads (" + cause +
             ")");
    return id;
}

void DataManager::LoadAll() {
    _userData = std::make_unique<UserData>(UserData::LoadData(*store_));
    _tutoData = std::make_unique<TutorialData>(TutorialData::LoadData(*store_));
    _versionData = std::make_unique<VersionData>(
        VersionData::LoadData(*store_, environment_.applicationVersion));
}

void DataManager::LoadEachOnItsOwn() {
    _userData = LoadGuarded<UserData>();
    _tutoData = LoadGuarded<TutorialData>();
    _versionData = LoadGuarded<VersionData>(environment_.applicationVersion);
}

// One unreadable record must not cost the others; the game never runs without a record, so
// the unreadable one starts fresh, but only once its text is safe in a kept copy.
template <class T, class... FreshArgs>
std::unique_ptr<T> DataManager::LoadGuarded(FreshArgs&&... freshArgs) {
    try {
        return std::make_unique<T>(T::LoadData(*store_, freshArgs...));
    } catch (const StoreReadError& e) {
        Stop(e.what());
    } catch (const std::exception& e) {
        store_->Error(kParsingError);
        const auto stored = store_->Find(T::kKey);
        if (stored.kind == engine::Preferences::Lookup::Kind::Unreadable)
            Stop(std::string(T::kKey) + " could not be read: " + stored.error);
        const auto id = store_->Keep(T::kKey, "unreadable", stored.text);
        if (!id) Stop("could not keep a copy of the unreadable " + std::string(T::kKey));
        store_->Error(std::string(e.what()) + "; the unreadable text is kept as copy " + *id +
                      " (tarvolin-records backups) and the record starts fresh");
        const auto lastGood = KeepNewestReadable<T>("last good");
        if (lastGood)
            store_->Error("the last copy of " + std::string(T::kKey) +
                          " that reads is kept as copy " + *lastGood +
                          " (tarvolin-records restore " + *lastGood + ")");
        freshStarts_.push_back({T::kKey, lastGood});
    }
    return std::make_unique<T>(T::CreateData(*store_, std::forward<FreshArgs>(freshArgs)...));
}

// A record from a longer table fits the current one by losing levels; its own text is kept
// first, so the levels come back with the right tables (tarvolin-records restore).
void DataManager::Adopt() {
    _userData->SetOwner(this);
    _userData->SetRandom(environment_.random);
    const std::string before = RecordText::Encode(UserData::Codec::ToGraph(*_userData));
    if (_userData->FitToTables()) {
        const auto id = store_->Keep(UserData::kKey, "fitted", before);
        if (!id) Stop("could not keep a copy of UserData before fitting it to the tables");
        store_->Info(
            "UserData was brought in line with the current balance tables; the record "
            "as it was is kept as copy " +
            *id + ".");
    }
}

namespace {

template <class T>
T& Loaded(const std::unique_ptr<T>& record) {
    if (!record) throw std::logic_error("DataManager: the records are not loaded yet");
    return *record;
}

}  // namespace

DataManager::UserData& DataManager::userData() const { return Loaded(_userData); }
DataManager::TutorialData& DataManager::tutoData() const { return Loaded(_tutoData); }
DataManager::VersionData& DataManager::versionData() const { return Loaded(_versionData); }

}  // namespace tarvolin
