#include "game/state/DataManager.h"

#include <stdexcept>

#include "engine/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/state/RecordStore.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/VersionData.h"

namespace tarvolin {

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
    LoadRecords(environment);
}

void DataManager::LoadRecords(const Environment& environment) {
    if (environment.preferences == nullptr) {
        throw std::logic_error("DataManager: the runtime has no preferences store to load from");
    }
    environment_ = environment;
    store_ = std::make_unique<RecordStore>(*environment.preferences, environment.log);
    if (environment_.developmentEnvironment) {
        try {
            LoadAll();
        } catch (const std::exception& e) {
            store_->Error(kParsingError);
            store_->Error(std::string(e.what()) + "; clearing the preferences store");
            store_->DeleteAll();
            LoadEachOnItsOwn();
        }
    } else {
        LoadEachOnItsOwn();
    }
    Adopt();
    _versionData->VersionCheck(environment_.applicationVersion);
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
// the unreadable one starts fresh, after its text has been put aside for a later look.
template <class T, class... FreshArgs>
std::unique_ptr<T> DataManager::LoadGuarded(FreshArgs&&... freshArgs) {
    try {
        return std::make_unique<T>(T::LoadData(*store_, freshArgs...));
    } catch (const std::exception& e) {
        std::string backup = std::string(T::kKey) + kBackupSuffix;
        store_->Error(kParsingError);
        store_->Error(std::string(e.what()) + "; the unreadable text is kept under \"" + backup +
                      "\" and the record starts fresh");
        store_->Write(backup, store_->Read(T::kKey));
        return std::make_unique<T>(T::CreateData(*store_, std::forward<FreshArgs>(freshArgs)...));
    }
}

void DataManager::Adopt() {
    _userData->SetOwner(this);
    _userData->SetRandom(environment_.random);
    if (_userData->FitToTables()) {
        store_->Info("UserData was brought in line with the current balance tables.");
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
