// Four floats worked on at once, through the compiler's vector types: SSE on x86-64, plain code elsewhere.
#pragma once

#include <cstdint>

namespace corvel {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

inline Float4 Splat(float value) {
    return Float4{value, value, value, value};
}

inline Float4 Min(Float4 a, Float4 b) {
    return a < b ? a : b;
}

inline Float4 Max(Float4 a, Float4 b) {
    return a > b ? a : b;
}

// The outcome of a comparison, one bit for each lane.
inline unsigned Lane_Bits(Int4 comparison) {
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Float4>(comparison)));
#else
    return (comparison[0] & 1U) | (comparison[1] & 2U) | (comparison[2] & 4U) | (comparison[3] & 8U);
#endif
}

inline unsigned Lane_Count(unsigned bits) {
    constexpr std::uint64_t counts_by_nibble = 0x4332322132212110;
    return counts_by_nibble >> (4 * bits) & 0xFU;
}

}  // namespace corvel
