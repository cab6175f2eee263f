#pragma once

#include "ChildFigures.h"

#include <QProcessEnvironment>
#include <QString>

class ChildRequest;

// Starts the benchmark's own executable afresh for each measurement and
// reads back what it printed.
class ChildRunner {
public:
    ChildRunner(QString program, QProcessEnvironment environment);

    // Throws, with what the process wrote to its error output, when it fails.
    ChildFigures Run(const ChildRequest& request) const;

private:
    QString program_;
    QProcessEnvironment environment_;
};
