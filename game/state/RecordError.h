#pragma once

#include <stdexcept>

namespace tarvolin {

// A stored record that cannot be read back: bad Base64, a malformed stream, or a stream whose
// objects are not the record's. The message names the key or member path and what was wrong.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarvolin
