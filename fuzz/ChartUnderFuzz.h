#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TApplication;
class TDBChart;
class TForm1;
class TScriptedDialogHost;

// One chart page of the main window under a fuzz target. An input says which
// page, the chart's size, the records of the table (any doubles, any of the
// two values null) and a sequence of mouse drags, each of which zooms,
// unzooms or does nothing as the user's would. The chart is painted after the
// records and after each drag, and its rubber band while the drag is held.
//
// Beside the sanitizers and the time limit per input, the chart must report
// no error, and with finite values only, every label must read as a number
// and lie on its axis.
//
// The input, little-endian:
//   page (1 byte), width (2), height (2), drag count (1),
//   the drags, 8 bytes each: press x, y, release x, y (signed 2 bytes each),
//   then records of 17 bytes: which values are there (bit 0 height, bit 1
//   the page's quantity), height (8 bytes, an IEEE double), the quantity (8).
class TChartUnderFuzz {
public:
    TChartUnderFuzz();
    ~TChartUnderFuzz();
    TChartUnderFuzz(const TChartUnderFuzz&) = delete;
    TChartUnderFuzz& operator=(const TChartUnderFuzz&) = delete;

    void PaintAndCheck(std::span<const std::uint8_t> input);

    static constexpr int kMaxWidth = 4096;
    static constexpr int kMaxHeight = 2304;
    static constexpr std::size_t kMaxDrags = 8;

private:
    bool LoadRecords(std::span<const std::uint8_t> records, TDBChart& chart);
    void Drag(TDBChart& chart, std::span<const std::uint8_t> drag);
    void PaintAndCheckLabels(TDBChart& chart, bool finiteValues);

    std::unique_ptr<TApplication> application_;
    std::unique_ptr<TScriptedDialogHost> dialogs_;
    std::unique_ptr<TForm1> form_;
};
