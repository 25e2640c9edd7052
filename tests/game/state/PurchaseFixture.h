#pragma once

#include <optional>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "engine/platform/Random.h"
#include "game/state/RecordText.h"

// A device store that can be switched off after a number of further writes: the writes after
// that are lost, as when the game is killed between two saves.
class DyingPreferences : public engine::MemoryPreferences {
public:
    void DieAfter(std::size_t writes) { writesLeft_ = writes; }

    bool SetString(std::string_view key, std::string_view value) override {
        if (writesLeft_ && *writesLeft_ == 0) FailWrites(true, "the device was switched off");
        bool written = MemoryPreferences::SetString(key, value);
        if (written && writesLeft_) --*writesLeft_;
        return written;
    }

private:
    std::optional<std::size_t> writesLeft_;
};

// One run of the game's state: a store, the data manager loaded from it with a seeded random
// source, and every notification it raises written down in order.
class StateRun {
public:
    using UserData = tarvolin::DataManager::UserData;
    using BigInteger = tarvolin::BigInteger;

    StateRun(engine::Log& log, std::uint64_t seed) : random(seed) {
        manager.LoadRecords({&device, &log, false, "1.0.5", &random});
        manager.steelCountListener.Subscribe(this, &StateRun::OnSteel);
        manager.itemCountListener.Subscribe(this, &StateRun::OnItem);
        manager.SetAchievementsContentRefresher([this](int32_t idx, int32_t point) {
            events.push_back("achievement" + std::to_string(idx) + " " + std::to_string(point));
        });
    }

    UserData& user() { return manager.userData(); }
    std::string Stored() const { return device.GetString(UserData::kKey); }
    std::size_t writes() const { return device.writeCount(); }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    static std::string Encoded(const UserData& user) {
        return tarvolin::RecordText::Encode(UserData::Codec::ToGraph(user));
    }

    void OnSteel(const BigInteger& v) { events.push_back("steel " + v.ToString()); }
    void OnItem(int32_t num, const BigInteger& v) {
        events.push_back("item" + std::to_string(num) + " " + v.ToString());
    }

    DyingPreferences device;
    engine::Random random;
    tarvolin::DataManager manager;
    std::vector<std::string> events;
};

class PurchaseTest : public StateTest {
protected:
    using BigInteger = tarvolin::BigInteger;
    using Events = std::vector<std::string>;

    static BigInteger Big(int64_t v) { return BigInteger(v); }

    StateRun run{log, 7};
    UserData& user = run.user();
};
