#pragma once

#include <string>
#include <utility>

#include "game/state/RecordError.h"
#include "game/state/RecordStore.h"
#include "game/state/RecordText.h"

namespace tarvolin {

// Base of the three stored records. T names its key (`T::kKey`, the type's simple name) and
// its codec (`T::Codec` with ToGraph and FromGraph). A record remembers the store it was loaded
// from, so that its own operations can save it.
template <class T>
class DataHandler {
public:
    // The stored record, or a fresh one (made from `freshArgs`) that has just been saved. Only
    // a key that is absent or empty means a new player. A stored value that cannot be read is
    // a RecordError, a read of the store that fails a StoreReadError; the caller decides.
    template <class... FreshArgs>
    static T LoadData(RecordStore& store, FreshArgs&&... freshArgs) {
        using Kind = engine::Preferences::Lookup::Kind;
        const engine::Preferences::Lookup stored = store.Find(T::kKey);
        if (stored.kind == Kind::Unreadable)
            throw StoreReadError(std::string(T::kKey) + " could not be read: " + stored.error);
        if (stored.kind == Kind::NotText)
            throw RecordError(std::string(T::kKey) + ": the stored value is not text");
        if (stored.text.empty()) return CreateData(store, std::forward<FreshArgs>(freshArgs)...);
        T loaded = T::Codec::FromGraph(RecordText::Decode(stored.text));
        Bind(loaded, store);
        return loaded;
    }

    // A fresh record with its constructor defaults, saved at once over whatever was stored.
    template <class... FreshArgs>
    static T CreateData(RecordStore& store, FreshArgs&&... freshArgs) {
        T fresh(std::forward<FreshArgs>(freshArgs)...);
        Bind(fresh, store);
        SaveData(store, fresh);
        return fresh;
    }

    // Stores `data` whole under T's key; false when the store refused (logged by the store).
    static bool SaveData(RecordStore& store, const T& data) {
        return store.SaveRecord(T::kKey, RecordText::Encode(T::Codec::ToGraph(data)));
    }

    // Saves this record to the store it was loaded from; a record not bound to one keeps its
    // changes in memory only.
    void SaveData() const {
        if (store_ != nullptr) SaveData(*store_, static_cast<const T&>(*this));
    }

    RecordStore* store() const { return store_; }

protected:
    DataHandler() = default;

private:
    static void Bind(T& record, RecordStore& store) {
        static_cast<DataHandler&>(record).store_ = &store;
    }

    RecordStore* store_ = nullptr;
};

}  // namespace tarvolin
