#pragma once

#include <ostream>
#include <string>
#include <vector>

// A table printed in Markdown, ready to paste into BENCHMARKS.md: a header
// row and rows of cells, each column padded to its widest cell.
class ResultTable {
public:
    explicit ResultTable(std::vector<std::string> header);

    void AddRow(std::vector<std::string> cells);
    void Print(std::ostream& out) const;

    // A number with `decimals` digits after the point; "n/a" for a NaN.
    static std::string Number(double value, int decimals);
    // Milliseconds of a time in seconds, one decimal: "12.3".
    static std::string Milliseconds(double seconds);

private:
    std::vector<std::size_t> ColumnWidths() const;
    void PrintRow(std::ostream& out, const std::vector<std::string>& cells,
                  const std::vector<std::size_t>& widths) const;

    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};
