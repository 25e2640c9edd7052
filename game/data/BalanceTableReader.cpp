/*
 * Cuts a table's text into lines and turns the cells of one selected line into typed values.
 * SelectRow has to come first, since it splits the line that the cell readers then work on. Those
 * readers fetch their cell through Text, which checks the column, and report a bad value through
 * FailCell, which adds the position of the selected row.
 */
#include "game/data/BalanceTableReader.h"

#include "game/data/BalanceTableError.h"
#include "game/data/CsvText.h"

#include <stdexcept>

namespace tarvolin {

// Split returns at least one piece even for empty text, so rows_ is never empty and RowCount
// cannot wrap below zero.
BalanceTableReader::BalanceTableReader(std::string tableName, std::string_view text)
    : tableName_(std::move(tableName)), rows_(csv::Split(text, '\n')) {}

void BalanceTableReader::SelectRow(std::size_t index) {
    row_ = index;
    // Skips the header; an index past the last row throws std::out_of_range rather than a table
    // error.
    const std::string& text = rows_.at(index + 1);
    // A final line break leaves an empty last piece, which counts as a row and ends up here. A
    // line holding only "\r" is empty too.
    if (csv::Trim(text).empty()) {
        FailLine(LineOf(index),
                 "empty line (the table must not end with a line break or hold blank lines)");
    }
    // Cells are stored untrimmed, so the last cell of a line ending in "\r\n" keeps its "\r".
    // Int32 and Float trim it away, GrowthFactor refuses it.
    fields_ = csv::Split(text, ',');
}

// The returned reference lasts until the next SelectRow, which replaces the cells.
const std::string& BalanceTableReader::Text(int column, std::string_view field) const {
    if (column < 0 || static_cast<std::size_t>(column) >= fields_.size()) {
        FailCell(column, field,
                 "missing; the row has " + std::to_string(fields_.size()) + " columns");
    }
    return fields_[static_cast<std::size_t>(column)];
}

int32_t BalanceTableReader::Int32(int column, std::string_view field) const {
    const std::string& text = Text(column, field);
    auto value = csv::ReadInt32(text);
    if (!value) FailCell(column, field, Quote(text) + " is not a whole number");
    return *value;
}

float BalanceTableReader::Float(int column, std::string_view field) const {
    const std::string& text = Text(column, field);
    auto value = csv::ReadFloat(text);
    if (!value) FailCell(column, field, Quote(text) + " is not a number");
    return *value;
}

BigInteger BalanceTableReader::Big(int column, std::string_view field) const {
    const std::string& text = Text(column, field);
    try {
        return BigInteger(text);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    FailCell(column, field, Quote(text) + " is not a number");
}

// Accepts just what GameData::ParseDecimalStringToIntegerAndDigits can turn into a fraction, so a
// bad factor stops the loading instead of a later price calculation. A second point fails as a
// non-digit in the part after the first.
const std::string& BalanceTableReader::GrowthFactor(int column, std::string_view field) const {
    const std::string& text = Text(column, field);
    std::size_t point = text.find('.');
    auto digitsOnly = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    std::string_view view = text;
    if (point == std::string::npos || !digitsOnly(view.substr(0, point)) ||
        !digitsOnly(view.substr(point + 1))) {
        FailCell(column, field, Quote(text) + " is not a growth factor like 1.15");
    }
    // The factor is kept as an exact fraction of 32-bit numbers.
    auto joined = csv::ReadInt32(std::string(view.substr(0, point)) +
                                 std::string(view.substr(point + 1)));
    // "1.15" joins to 115 with two decimals. "0.0000000001" joins to a harmless 1, but its ten
    // decimals would need a denominator beyond 32 bits, hence the separate limit.
    if (!joined || text.size() - point - 1 > 9) {
        FailCell(column, field, Quote(text) + " has too many digits for a growth factor");
    }
    return text;
}

void BalanceTableReader::FailCell(int column, std::string_view field,
                                  std::string_view problem) const {
    throw BalanceTableError(tableName_ + " line " + std::to_string(LineOf(row_)) + ", column " +
                            std::to_string(column + 1) + " (" + std::string(field) +
                            "): " + std::string(problem));
}

void BalanceTableReader::FailLine(std::size_t line, std::string_view problem) const {
    throw BalanceTableError(tableName_ + " line " + std::to_string(line) + ": " +
                            std::string(problem));
}

void BalanceTableReader::FailTable(std::string_view problem) const {
    throw BalanceTableError(tableName_ + ": " + std::string(problem));
}

// Spells out a carriage return, which would otherwise be invisible in the message.
std::string BalanceTableReader::Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\r') {
            quoted += "\\r";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

}  // namespace tarvolin
