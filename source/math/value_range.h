// A closed interval of numbers.
#pragma once

#include <algorithm>
#include <limits>

namespace corvel {

// Empty until it is given a value.
struct ValueRange {
    bool contains(double value) const { return value >= min && value <= max; }

    void include(double value) {
        min = std::min(min, value);
        max = std::max(max, value);
    }

    void include(const ValueRange& other) {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
    }

    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();
};

}  // namespace corvel
