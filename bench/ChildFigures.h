#pragma once

#include <map>
#include <string>
#include <vector>

// The figures a measuring process printed, one "key value" a line; a key may
// come more than once (one zoom after another).
class ChildFigures {
public:
    static ChildFigures Parse(const std::string& text);

    bool Has(const std::string& key) const { return figures_.contains(key); }
    // The only or first value of `key`; throws when there is none.
    double One(const std::string& key) const;
    const std::vector<double>& All(const std::string& key) const;

private:
    std::map<std::string, std::vector<double>> figures_;
};
