#pragma once

#include "game/core/BigInteger.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// Walks the data rows of one balance table and reads typed cells. Every failure is a
// BalanceTableError that names the table, the 1-based line and the column with its field name.
// Columns are 0-based in calls, as the row layouts number them, and 1-based in messages.
class BalanceTableReader {
public:
    BalanceTableReader(std::string tableName, std::string_view text);

    const std::string& tableName() const { return tableName_; }
    std::size_t RowCount() const { return rows_.size() - 1; }  // the header is not data

    // Selects data row `index` (0-based, after the header); an empty row is an error.
    void SelectRow(std::size_t index);
    std::size_t row() const { return row_; }

    int32_t Int32(int column, std::string_view field) const;
    float Float(int column, std::string_view field) const;
    BigInteger Big(int column, std::string_view field) const;
    const std::string& Text(int column, std::string_view field) const;
    // A growth factor such as 1.15: digits, ".", digits.
    const std::string& GrowthFactor(int column, std::string_view field) const;

    [[noreturn]] void FailCell(int column, std::string_view field, std::string_view problem) const;
    [[noreturn]] void FailLine(std::size_t line, std::string_view problem) const;
    [[noreturn]] void FailTable(std::string_view problem) const;

    static std::string Quote(std::string_view text);

private:
    std::size_t LineOf(std::size_t rowIndex) const { return rowIndex + 2; }

    std::string tableName_;
    std::vector<std::string> rows_;
    std::vector<std::string> fields_;
    std::size_t row_ = 0;
};

}  // namespace tarvolin
