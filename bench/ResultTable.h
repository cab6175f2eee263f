#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// A plain-text table: a header row and rows of cells, printed with each
// column as wide as its widest cell, text left-aligned and numbers
// right-aligned.
class ResultTable {
public:
    explicit ResultTable(std::vector<std::string> header);

    void AddRow(std::vector<std::string> cells);
    void Print(std::ostream& out) const;

    // A number with `decimals` digits after the point; "n/a" for a NaN.
    static std::string Number(double value, int decimals);

private:
    std::vector<std::size_t> ColumnWidths() const;
    static bool IsNumeric(const std::string& cell);

    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};
