// Keeps a growing store free of duplicates. The table holds only positions, a few bytes for each value, which matters
// for meshes of millions of vertices.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/memory.h"
#include "base/messages.h"

namespace corvel {

// Value must be plain numbers without padding. Values are the same when their bits are.
template <typename Value>
class StoreIndex {
public:
    explicit StoreIndex(Array<Value>& store) : store_(store) {}

    // Appends the value if it is new.
    int position_of(const Value& value) {
        if (2 * store_.size() >= slots_.size()) enlarge();
        int& slot = slot_for(value);
        if (slot == vacant) {
            slot = static_cast<int>(store_.size());
            store_.push_back(value);
        }
        return slot;
    }

private:
    using Words = std::array<std::uint32_t, sizeof(Value) / sizeof(std::uint32_t)>;
    static constexpr int vacant = -1;
    static constexpr std::size_t first_size = 16;
    static constexpr std::size_t most_values = std::size_t{1} << 30U;

    static std::size_t hash(const Words& words) {
        constexpr std::uint64_t golden_ratio = 0x9E3779B97F4A7C15;
        std::uint64_t mix = 0;
        for (const std::uint32_t word : words) mix = std::rotl((mix ^ word) * golden_ratio, 32);
        return static_cast<std::size_t>(mix * golden_ratio >> 32U);
    }

    int& slot_for(const Value& value) {
        const Words words = std::bit_cast<Words>(value);
        for (std::size_t probe = hash(words);; ++probe) {
            int& slot = slots_[probe & (slots_.size() - 1)];
            if (slot == vacant || std::bit_cast<Words>(store_[slot]) == words) return slot;
        }
    }

    void enlarge() {
        if (store_.size() >= most_values) Report_Error("Too many normals/vertices in mesh.");
        slots_.assign(slots_.empty() ? first_size : 2 * slots_.size(), vacant);
        for (int position = 0; position < std::ssize(store_); ++position) slot_for(store_[position]) = position;
    }

    Array<Value>& store_;
    Array<int> slots_;  // a power of two of them, at most half in use
};

}  // namespace corvel
