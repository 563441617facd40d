// Builds small TrueType files for tests, at 1000 units per em.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace corvel::test {

// Big-endian 16-bit values.
inline std::string Words(std::initializer_list<long long> values) {
    std::string bytes;
    for (const long long value : values) bytes += {static_cast<char>(value >> 8), static_cast<char>(value)};
    return bytes;
}

inline std::string Long(std::size_t value) {
    return Words({static_cast<long long>(value >> 16U), static_cast<long long>(value)});
}

struct OutlinePoint {
    int x, y;
    bool on_curve = true;
};

// One contour. The bounds are left at 0 for the reader to widen.
inline std::string Simple_Glyph(const std::vector<OutlinePoint>& points) {
    std::string flags, xs, ys;
    OutlinePoint previous{0, 0};
    for (const OutlinePoint& point : points) {
        flags += static_cast<char>(point.on_curve);
        xs += Words({point.x - previous.x});
        ys += Words({point.y - previous.y});
        previous = point;
    }
    return Words({1, 0, 0, 0, 0, std::ssize(points) - 1, 0}) + flags + xs + ys;
}

inline std::string Rectangle_Glyph(int width, int height) {
    return Simple_Glyph({{0, 0}, {0, height}, {width, height}, {width, 0}});
}

inline std::string Composite_Glyph(const std::string& components) {
    return Words({-1, 0, 0, 0, 0}) + components;
}

// Maps the codes from `first` on to the given glyphs.
inline std::string Format6_Map(int first, std::initializer_list<long long> glyphs) {
    return Words({6, 0, 0, first, std::ssize(glyphs)}) + Words(glyphs);
}

struct TinyFont {
    struct Map {
        int platform, encoding;
        std::string subtable;
    };

    // Every glyph advances by one em. The missing character is a square of side 0.1; "A" is 0.5 wide and "B" 0.7.
    std::vector<std::string> glyphs{Rectangle_Glyph(100, 100), Rectangle_Glyph(500, 1000), Rectangle_Glyph(700, 1000)};
    std::vector<Map> maps{{1, 0, Format6_Map('A', {1, 2})}};
    std::map<std::string, std::string> overrides{};  // whole tables by tag; an empty one is left out

    // `start` is where the font will lie within a collection.
    std::string bytes(std::size_t start = 0) const {
        std::map<std::string, std::string> all = tables();
        for (const auto& [tag, table] : overrides) all[tag] = table;
        std::erase_if(all, [](const auto& entry) { return entry.second.empty(); });

        std::string directory = Words({1, 0, std::ssize(all), 0, 0, 0});
        std::string contents;
        for (const auto& [tag, table] : all) {
            directory += tag + Long(0) + Long(start + 12 + 16 * all.size() + contents.size()) + Long(table.size());
            contents += table;
        }
        return directory + contents;
    }

private:
    std::map<std::string, std::string> tables() const {
        std::string glyf, loca = Long(0);
        for (const std::string& glyph : glyphs) loca += Long((glyf += glyph).size());
        std::string records = Words({0, std::ssize(maps)}), subtables;
        for (const Map& map : maps) {
            records += Words({map.platform, map.encoding}) + Long(4 + 8 * maps.size() + subtables.size());
            subtables += map.subtable;
        }
        const auto zeros = [](std::size_t count) { return std::string(count, '\0'); };
        return {{"cmap", records + subtables},
                {"glyf", glyf},
                {"head", zeros(12) + Long(0x5F0F3CF5) + Words({0, 1000}) + zeros(30) + Words({1, 0})},
                {"hhea", zeros(34) + Words({1})},
                {"hmtx", Words({1000}) + zeros(2 * glyphs.size())},
                {"loca", loca},
                {"maxp", Words({1, 0, std::ssize(glyphs)})}};
    }
};

}  // namespace corvel::test
