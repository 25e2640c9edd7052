#pragma once

#include <stdexcept>

namespace tarvolin {

// A stored record that cannot be read back: bad Base64, a malformed stream, or a stream whose
// objects are not the record's. The message names the key or member path and what was wrong.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store could not say what it holds under a record's key (its read step failed). Unlike an
// unreadable text this says nothing about the record, which may be perfectly sound, so nothing
// may be written over it.
class StoreReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarvolin
