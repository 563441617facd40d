/*
 * Packs red, green and blue into bytes that share a power of two, and unpacks them through a table
 * with a scale for each exponent byte. Filter and transmit are dropped and come back as zero.
 */
#include "math/colour.h"

#include <algorithm>
#include <limits>

#include "math/numeric.h"

namespace corvel {
namespace {

constexpr double blackest = 1e-32;
constexpr int mantissa_bits = 8;
// The exponent byte is the binary exponent less this, as a signed byte.
constexpr int exponent_bias = 6;

}  // namespace

SharedExponentColour Colour_To_Shared_Exponent(const Colour& colour) {
    const double largest =
        std::min(std::max({colour.red, colour.green, colour.blue}), std::numeric_limits<float>::max());
    // Negated so that a NaN also ends up as black.
    if (!(largest >= blackest)) return {};

    int exponent = 0;
    // For a largest component of 1.0 the exponent is 1, the mantissa 1.0 * 2^7 = 128 and the last
    // byte 1 - 6 = -5. Its factor on the way back is 2^-7, which gives 1.0 again.
    std::frexp(largest, &exponent);
    const auto mantissa = [&](double component) {
        return static_cast<std::uint8_t>(
            std::clamp(Saturate_To_Int(std::ldexp(component, mantissa_bits - exponent)), 0, 255));
    };
    return {mantissa(colour.red), mantissa(colour.green), mantissa(colour.blue),
            static_cast<std::uint8_t>(exponent - exponent_bias)};
}

Colour Shared_Exponent_To_Colour(const SharedExponentColour& bytes) {
    static constexpr std::array<double, 256> factors = [] {
        std::array<double, 256> table{};
        double factor = 0x1p-128 * (1 << exponent_bias) / (1 << mantissa_bits);
        for (int signed_byte = -128; signed_byte < 128; ++signed_byte, factor *= 2.0) {
            table[static_cast<std::uint8_t>(signed_byte)] = factor;
        }
        return table;
    }();
    const double factor = factors[bytes[3]];
    return Make_Colour(bytes[0] * factor, bytes[1] * factor, bytes[2] * factor);
}

}  // namespace corvel
