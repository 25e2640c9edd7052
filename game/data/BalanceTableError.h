#pragma once

#include <stdexcept>

namespace tarvolin {

// A shipped balance table that cannot be read. The message names the table, the 1-based line
// and the column (number and field name), so the designer can go straight to the cell.
class BalanceTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarvolin
