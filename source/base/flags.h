// A set of named bits. The enumerators of Flag are the bit masks.
#pragma once

#include <initializer_list>
#include <type_traits>

namespace corvel {

// Stores a combination of enumerators as one unsigned integer, so that joining, intersecting and
// testing sets are plain bit operations. A lone enumerator converts implicitly, which lets the
// methods take either one flag or a whole set.
template <typename Flag>
class Flags {
public:
    using Bits = std::make_unsigned_t<std::underlying_type_t<Flag>>;

    constexpr Flags() = default;
    constexpr Flags(Flag flag) : bits_(static_cast<Bits>(flag)) {}
    constexpr Flags(std::initializer_list<Flag> flags) {
        for (const Flag flag : flags) set(flag);
    }

    static constexpr Flags from_bits(Bits bits) { return static_cast<Flag>(bits); }
    constexpr Bits bits() const { return bits_; }

    // Needs every bit of `wanted`, while has_any needs just one: with bits 5, a set of 1 and 2
    // fails here and passes there. For an empty set this is true and has_any is false.
    constexpr bool has(Flags wanted) const { return (bits_ & wanted.bits_) == wanted.bits_; }
    constexpr bool has_any(Flags wanted) const { return (bits_ & wanted.bits_) != 0; }
    constexpr bool empty() const { return bits_ == 0; }

    constexpr void set(Flags flags, bool on = true) { bits_ = on ? bits_ | flags.bits_ : bits_ & ~flags.bits_; }
    constexpr void clear(Flags flags) { set(flags, false); }
    constexpr void toggle(Flags flags) { bits_ ^= flags.bits_; }

    friend constexpr Flags operator|(Flags a, Flags b) { return from_bits(a.bits_ | b.bits_); }
    friend constexpr Flags operator&(Flags a, Flags b) { return from_bits(a.bits_ & b.bits_); }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Bits bits_ = 0;
};

}  // namespace corvel
