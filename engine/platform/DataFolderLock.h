#pragma once

#include <filesystem>
#include <stdexcept>

namespace engine {

// Another program holds the data folder; the message says which folder and, when known, which
// process.
class DataFolderBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An exclusive advisory lock on a data folder (a lock file inside it), held for the owner's
// life. Two games on one folder would each overwrite the other's saves, so the second is
// refused. The kernel drops the lock when the holder dies, so a killed game never leaves a
// stale lock behind.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "tarvolin.lock";

    // Takes the lock or throws DataFolderBusy (held by another) or std::runtime_error (the lock
    // file cannot be made). The folder must exist.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace engine
