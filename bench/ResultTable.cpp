#include "ResultTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <stdexcept>
#include <utility>

ResultTable::ResultTable(std::vector<std::string> header) : header_(std::move(header)) {}

void ResultTable::AddRow(std::vector<std::string> cells) {
    if (cells.size() != header_.size())
        throw std::logic_error("a row of the wrong width");
    rows_.push_back(std::move(cells));
}

std::string ResultTable::Number(double value, int decimals) {
    if (std::isnan(value))
        return "n/a";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A number as Number() writes it: digits with at most one point, or "n/a".
bool ResultTable::IsNumeric(const std::string& cell) {
    if (cell == "n/a")
        return true;
    const bool digitsAndPoint = std::ranges::all_of(
        cell, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
    return !cell.empty() && digitsAndPoint && std::ranges::count(cell, '.') <= 1;
}

std::vector<std::size_t> ResultTable::ColumnWidths() const {
    std::vector<std::size_t> widths;
    for (const std::string& cell : header_)
        widths.push_back(cell.size());
    for (const auto& row : rows_)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    return widths;
}

void ResultTable::Print(std::ostream& out) const {
    const std::vector<std::size_t> widths = ColumnWidths();
    const auto printRow = [&](const std::vector<std::string>& cells, bool header) {
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const bool right = !header && IsNumeric(cells[column]);
            const bool last = column + 1 == cells.size();
            // No blanks after the last cell of a line.
            const int width = right || !last ? int(widths[column]) : 0;
            out << (column == 0 ? "" : "  ") << (right ? std::right : std::left) << std::setw(width)
                << cells[column];
        }
        out << '\n';
    };
    printRow(header_, true);
    std::size_t total = 0;
    for (const std::size_t width : widths)
        total += width;
    out << std::string(total + 2 * (widths.size() - 1), '-') << '\n';
    for (const auto& row : rows_)
        printRow(row, false);
}
