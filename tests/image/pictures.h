// What the tests of picture files share: a test card, and independent programs to write and read pictures.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "image/image.h"
#include "support/harness.h"

namespace corvel::test {

// An odd width, so that rows need padding in every format that has it.
constexpr int card_width = 13;
constexpr int card_height = 7;

// Red, green, blue and alpha of each pixel from 0 to 65535, top row first.
using Samples = std::vector<int>;

inline std::string Bytes(std::initializer_list<int> values) {
    return {values.begin(), values.end()};
}

// Hands the function damaged copies of a file's bytes: each with three bytes changed at random, every third one cut
// short first.
template <typename Function>
void For_Damaged_Copies(const std::string& whole, int copies, Function function) {
    std::mt19937 random(1);
    for (int copy = 0; copy < copies; ++copy) {
        std::string damaged = copy % 3 == 0 ? whole.substr(0, random() % whole.size()) : whole;
        for (int i = 0; i < 3 && !damaged.empty(); ++i)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        function(damaged);
    }
}

class PictureTest : public EngineTest {
protected:
    static void run(const std::string& command) {
        ASSERT_EQ(std::system(("(" + command + ") 2>tool.log").c_str()), 0) << command;
    }

    // The picture as ImageMagick sees it.
    Samples decode(const std::string& name) const {
        run("convert " + name + " -auto-orient -set colorspace sRGB -depth 16 -endian MSB rgba:decoded");
        const std::string bytes = folder.read("decoded");
        Samples samples;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            samples.push_back(static_cast<std::uint8_t>(bytes[i]) << 8 | static_cast<std::uint8_t>(bytes[i + 1]));
        }
        return samples;
    }
};

MATCHER_P(Within, tolerance, "") {
    return std::abs(std::get<0>(arg) - std::get<1>(arg)) <= tolerance;
}

}  // namespace corvel::test
