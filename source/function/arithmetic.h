// The arithmetic of user functions where it differs from C++: NaN is equal to everything, and is not true.
#pragma once

#include <cmath>

#include "math/numeric.h"

namespace corvel {

inline bool Differ(double a, double b) {
    return std::islessgreater(a, b);
}

inline bool Is_True(double value) {
    return Differ(value, 0.0);
}

inline double Integer_Part(double value) {
    return Wrap_To_Int32(value);
}

}  // namespace corvel
