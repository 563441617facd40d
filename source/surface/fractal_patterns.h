// The `julia`, `mandel` and `magnet` patterns colour the xy plane by how a complex iteration behaves there.
#pragma once

#include "math/vector.h"
#include "surface/pattern.h"

namespace corvel {

constexpr bool Is_Julia(Pattern_Type type) {
    return type >= Pattern_Type::Julia && type <= Pattern_Type::JuliaPower;
}

constexpr bool Is_Mandel(Pattern_Type type) {
    return type >= Pattern_Type::Mandel && type <= Pattern_Type::MandelPower;
}

constexpr bool Is_Fractal(Pattern_Type type) {
    return type >= Pattern_Type::Julia && type <= Pattern_Type::Magnet2Julia;
}

double Fractal_Pattern_Value(const Vector3& point, const TPattern& pattern);

}  // namespace corvel
