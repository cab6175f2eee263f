#pragma once

#include "ChildRequest.h"

#include <ostream>

class MeasuredWindow;

// The measuring done in a fresh process of the benchmark: a load through the
// real main window, or the floor reader. Prints one figure a line as
// "key value" (times in seconds, memory in bytes), which ChildFigures reads.
class ChildMeasurement {
public:
    ChildMeasurement(ChildRequest request, std::ostream& out);

    // argc and argv are the process' own, for the application object.
    void Run(int argc, char** argv);

private:
    void MeasureLoad(int argc, char** argv);
    void MeasureSwitches(MeasuredWindow& window);
    void MeasureZooms(MeasuredWindow& window);
    void MeasureFloor();
    void Print(const char* key, double value);

    ChildRequest request_;
    std::ostream& out_;
};
