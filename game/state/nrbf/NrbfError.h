#pragma once

#include <stdexcept>

namespace tarvolin::nrbf {

// A stream that cannot be read: the message says what was wrong and where.
class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarvolin::nrbf
