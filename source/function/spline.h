// A spline of the scene language: up to five values, interpolated between entries sorted by a parameter.
#pragma once

#include <array>
#include <optional>

#include "base/memory.h"

namespace corvel {

enum class SplineType { Linear = 1, Quadratic, Natural, Cubic };

using SplineValues = std::array<double, 5>;

struct SplineEntry {
    double parameter = 0.0;
    SplineValues values{};
};

struct Spline {
    struct Evaluation {
        SplineType type;
        double parameter;
        SplineValues values;
    };

    SplineType type = SplineType::Linear;
    int term_count = 2;  // how many of the five values are meant
    Array<SplineEntry> entries;

    // Derived from the entries when first needed.
    mutable Array<SplineValues> second_derivatives;
    mutable std::optional<Evaluation> latest;
};

// Inserts an entry in order, or replaces the values of the one that has this parameter.
void Add_Spline_Entry(Spline& spline, double parameter, const SplineValues& values);

// The spline must have an entry.
SplineValues Evaluate_Spline(const Spline& spline, double parameter, SplineType type);

inline SplineValues Evaluate_Spline(const Spline& spline, double parameter) {
    return Evaluate_Spline(spline, parameter, spline.type);
}

}  // namespace corvel
