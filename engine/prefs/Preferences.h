#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Named integers and texts that survive restarts. Every write is committed on its own, so a
// process killed at any moment leaves either the previous or the new value of a key.
class Preferences {
public:
    using Value = std::variant<int, std::string>;
    // Every stored key with its value, in key order: what a backup of the whole store holds.
    using Entries = std::vector<std::pair<std::string, Value>>;

    // What a key holds, telling a missing key from one whose read failed: only `Absent` means
    // nothing was ever stored.
    struct Lookup {
        enum class Kind { Absent, Text, NotText, Unreadable };
        Kind kind = Kind::Absent;
        // The text; for NotText the value's bytes as the store renders them.
        std::string text;
        // Why the read failed (Unreadable only).
        std::string error;
    };

    virtual ~Preferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual Entries AllEntries() const = 0;
    virtual Lookup Find(std::string_view key) const = 0;

    // Writes return false when the store refused them; LastError() then says why.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Stores every entry in one transaction: all of them are written, or none is.
    virtual bool WriteAll(const Entries& entries) = 0;

    virtual std::string LastError() const = 0;

    // Writes made between BeginBatch and EndBatch reach the disk together, in one commit at the
    // outermost EndBatch, so a save that writes several keys syncs once. Batches nest. Use Batch
    // rather than the calls; a store that has nothing to commit ignores them. EndBatch says
    // whether the writes of the batch reached the disk: a failed commit loses all of them,
    // however each write answered.
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }
    class Batch {
    public:
        explicit Batch(Preferences* store) : store_(store) {
            if (store_) store_->BeginBatch();
        }
        ~Batch() { Commit(); }
        // Ends the batch now; true when its writes reached the disk.
        bool Commit() {
            Preferences* store = store_;
            store_ = nullptr;
            return store == nullptr || store->EndBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Preferences* store_;
    };
};

}  // namespace engine
