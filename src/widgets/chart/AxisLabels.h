#pragma once

#include "AxisRange.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <vector>

// How an axis is labelled: the distance between two labels, the values that
// get a label and the text of a label.

// The smallest distance between two labels.
inline constexpr double kMinLabelStep = 1e-12;
// More labels than this cannot be told apart on any screen; the room for
// labels keeps every axis far below it, this bounds the walk whatever rounding does.
inline constexpr std::size_t kMaxLabels = 1000;

// The step after `step` in the sequence ..., 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, ...
double NextLabelStep(double step);

// How many labels of `labelSize` pixels fit on an axis `axisLength` pixels
// long, with 10 % of a label's size between two labels; below 1 when a label
// is longer than the axis.
double LabelRoom(int axisLength, int labelSize);

// The label step of an axis `axisLength` pixels long whose labels each need
// `labelSize` pixels (the text height on a vertical axis, the wider end label's
// width on a horizontal one), with 10 % of a label's size between two labels.
// A positive `increment` is the smallest step allowed.
double LabelStep(AxisRange range, double increment, int axisLength, int labelSize);

// The values that get a label, from the top down: whole multiples of the step
// within the range, or the single upper end where the range is too narrow to
// tell two labels apart; at most `maxLabels` of them.
std::vector<double> LabelValues(AxisRange range, double step, std::size_t maxLabels = kMaxLabels);

// Whether two values print the same with 15 significant digits.
bool PrintSame(double a, double b);

// The text of a label: the value with its thousands grouped and at most three
// decimals, no trailing zeros ("#,##0.###"), in the separators of `locale`.
QString FormatLabel(double value, const QLocale& locale = QLocale());
