/*
 * Draws repeatable displacements from a table built at compile time. A running count, hashed with
 * the pixel's position, picks the entries, so the result depends on how many displacements were
 * drawn before.
 */
#include "render/jitter.h"

#include <array>
#include <cstdint>

#include "options/render_options.h"
#include "surface/noise.h"

namespace corvel {

namespace {

constexpr int table_size = 256;
constexpr std::uint32_t first_count = 10;

// One value from each 256th of [-0.5, 0.5). After the fixed opening, the rest follow in golden-ratio order.
constexpr std::array<float, table_size> make_jitter_table() {
    constexpr std::array opening{-0.5F, 0.00589F, 0.011749F, -0.490234F, 0.023468F, -0.470703F, -0.480469F, 0.017609F};
    constexpr int golden_stride = 159;

    std::array<float, table_size> table{};
    std::array<bool, table_size> taken{};
    int filled = 0;
    for (const float value : opening) {
        // The quarter absorbs rounding in the constants: -0.480469 scales to 4.99994 and would
        // otherwise mark slot 4 instead of 5. The eight openings mark eight different slots,
        // leaving exactly 248 to fill.
        taken[static_cast<int>((value + 0.5) * table_size + 0.25)] = true;
        table[filled++] = value;
    }
    for (int i = 0; i < table_size; ++i) {
        // The stride is odd and so shares no factor with 256, which makes the walk visit each slot
        // once.
        const int slot = i * golden_stride % table_size;
        if (!taken[slot]) table[filled++] = static_cast<float>(slot) / table_size - 0.5F;
    }
    return table;
}

constexpr std::array jitter_table = make_jitter_table();

std::uint32_t jitter_count = first_count;

double next_value(std::uint32_t x, std::uint32_t y) {
    // Each call advances the count, so two calls for the same pixel hash different inputs.
    const auto column_hash = static_cast<std::uint32_t>(Noise_Hash(jitter_count++ + x));
    return jitter_table[Noise_Hash(column_hash ^ y) % table_size];
}

}  // namespace

std::span<const float> Jitter_Table() {
    return jitter_table;
}

void Restart_Jitter() {
    jitter_count = first_count;
}

UVVector Next_Jitter(int x, int y, double range) {
    if (!options.jitter) return {};
    // Separate statements fix the order of the two draws, which a single expression might not.
    const double across = next_value(x, y);
    const double down = next_value(x, y);
    return UVVector{across, down} * (range * options.jitter_amount);
}

}  // namespace corvel
