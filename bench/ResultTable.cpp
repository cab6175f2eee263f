/*
 * Collects rows of text cells, each exactly as wide as the header, and prints them as a Markdown
 * table. Each column is padded to its widest cell, counted in displayed characters rather than
 * bytes.
 */
#include "ResultTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {

// Characters as a reader counts them: a UTF-8 sequence ("–", "≤") is one.
std::size_t DisplayWidth(const std::string& text) {
    // The lambda counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "–" is three
    // bytes, for example, and counts as one.
    return std::size_t(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

ResultTable::ResultTable(std::vector<std::string> header) : header_(std::move(header)) {}

void ResultTable::AddRow(std::vector<std::string> cells) {
    // Rows of the header's width let ColumnWidths and PrintRow index every row by the header's
    // columns.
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

std::string ResultTable::Milliseconds(double seconds) {
    return Number(seconds * 1e3, 1);
}

std::vector<std::size_t> ResultTable::ColumnWidths() const {
    std::vector<std::size_t> widths;
    for (const std::string& cell : header_)
        widths.push_back(std::max<std::size_t>(DisplayWidth(cell), 3));
    for (const auto& row : rows_)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], DisplayWidth(row[column]));
    return widths;
}

void ResultTable::PrintRow(std::ostream& out, const std::vector<std::string>& cells,
                           const std::vector<std::size_t>& widths) const {
    for (std::size_t column = 0; column < cells.size(); ++column)
        out << "| " << cells[column]
            << std::string(widths[column] - DisplayWidth(cells[column]), ' ') << ' ';
    out << "|\n";
}

void ResultTable::Print(std::ostream& out) const {
    const std::vector<std::size_t> widths = ColumnWidths();
    PrintRow(out, header_, widths);
    for (const std::size_t width : widths)
        out << '|' << std::string(width + 2, '-');
    out << "|\n";
    for (const auto& row : rows_)
        PrintRow(out, row, widths);
}
