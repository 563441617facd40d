/*
 * Orders two texts by their first differing character, with small letters taken as capitals.
 */
#include "base/text.h"

#include <algorithm>

namespace corvel {

int strcmp_ci(std::string_view a, std::string_view b) {
    // As unsigned values, bytes above 127 rank after ASCII even where char is signed.
    const auto rank = [](char c) { return static_cast<unsigned char>(To_Upper(c)); };
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (rank(a[i]) != rank(b[i])) return rank(a[i]) < rank(b[i]) ? -1 : 1;
    }
    // When one text begins the other, the shorter comes first: "box" before "Boxes".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace corvel
