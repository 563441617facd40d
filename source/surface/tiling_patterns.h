// Patterns that repeat over a grid. Checker, brick and hexagon give the number of an item in their list.
#pragma once

#include "math/vector.h"
#include "surface/pattern.h"

namespace corvel {

double checker_pattern(const Vector3& point);
double brick_pattern(const Vector3& point, const BrickValues& brick);
double hexagon_pattern(const Vector3& point);
double cells_pattern(const Vector3& point);
double quilted_pattern(const Vector3& point, const QuiltedValues& quilt);

// The profile of a quilt's cushion at distance t from its centre.
double quilt_cubic(double t, const QuiltedValues& quilt);

}  // namespace corvel
