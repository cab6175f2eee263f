/*
 * Reads whitespace-separated key and value pairs and appends each value to its key's list. Reading
 * stops at the first value that is not a number.
 */
#include "ChildFigures.h"

#include <sstream>
#include <stdexcept>

ChildFigures ChildFigures::Parse(const std::string& text) {
    ChildFigures figures;
    std::istringstream lines(text);
    std::string key;
    double value = 0;
    while (lines >> key >> value)
        figures.figures_[key].push_back(value);
    return figures;
}

double ChildFigures::One(const std::string& key) const {
    // All throws when a key has no values, so front never sees an empty vector.
    return All(key).front();
}

const std::vector<double>& ChildFigures::All(const std::string& key) const {
    const auto found = figures_.find(key);
    if (found == figures_.end() || found->second.empty())
        throw std::runtime_error("the measuring process printed no " + key);
    return found->second;
}
