// The engine's random numbers: one linear congruential sequence, restarted every frame so that pictures repeat.
#pragma once

#include <cstdint>

namespace corvel {

constexpr int max_random_number = 32767;

// Brings a drawn number into 0..1.
constexpr double random_number_scale = 3.0518509476e-05;

// A private sequence, for callers that must not disturb the engine's own.
struct RandomSequence {
    std::uint32_t seed = 1;

    constexpr int next() {
        seed = seed * 1812433253u + 12345u;
        return static_cast<int>(seed >> 16) & max_random_number;
    }

    constexpr double next_fraction() { return next() * random_number_scale; }
};

inline RandomSequence engine_random_sequence;

// The next number of the engine's sequence, 0..32767.
inline int Random_Number() {
    return engine_random_sequence.next();
}

inline std::uint32_t Get_Random_Seed() {
    return engine_random_sequence.seed;
}

inline void Set_Random_Seed(std::uint32_t seed) {
    engine_random_sequence.seed = seed;
}

}  // namespace corvel
