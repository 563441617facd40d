// Small helpers for text. Case means ASCII case, whatever the locale.
#pragma once

#include <string_view>

namespace corvel {

constexpr char To_Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char To_Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

// Compares without regard to case: -1, 0 or 1.
int strcmp_ci(std::string_view a, std::string_view b);

inline bool Equal_Ignoring_Case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strcmp_ci(a, b) == 0;
}

}  // namespace corvel
