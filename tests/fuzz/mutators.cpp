/*
 * Changes scene and option text by whole words, numbers and blocks, and puts PNG checksums right
 * after other changes. Mutate_Text picks a random place, finds the next suitable piece and
 * replaces, removes or adds to it; Splice_Text carries a piece from one text to another. Both work
 * on characters alone, without parsing, so the result may still be refused by the engine.
 * Randomness comes from the caller's generator.
 */
#include "mutators.h"

#include <zlib.h>

#include <array>
#include <cctype>
#include <cstdint>

#include "language/reserved_words.h"
#include "options/option_table.h"

namespace corvel::fuzz {
namespace {

// Entries are drawn evenly, so the two that are listed twice come up twice as often. 2147483648 is
// one past the largest signed 32-bit integer, 1e999 is beyond a double, and infinity times zero is
// not a number.
constexpr std::array awkward_numbers = {
    "0",     "0",     "1",          "-1",         "2",           "3",          "4",     "7",      "0.5",
    "255",   "256",   "1000",       "32768",      "65536",       "1e6",        "1e9",   "1e-9",   "1e-30",
    "1e19",  "1e38",  "2147483647", "2147483648", "-2147483648", "4294967296", "1e150", "1e-300", "1e308",
    "-1e19", "1e999", "-1e999",     "-1e308",     "(1e999*0)",   "(1e999*0)",
};

struct Range {
    std::size_t start;
    std::size_t length;
};

// The cast is needed because isalnum is undefined for negative values. The full stop keeps 0.5 in
// one piece, while a minus sign is left out, so replacing the 1 of -1 leaves the sign in place.
bool is_in_word(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
}

// The first word or number that begins after a random place; empty, at the end, if there is none.
Range pick(const std::string& text, bool number, Random& random) {
    // The start may equal the size, which also keeps the modulus above zero for empty text. In
    // "sphere 12" a start at 2 is inside a word and skipped, so a number is found at 7, but a
    // search for a word ends with the empty range at 9.
    for (std::size_t start = random() % (text.size() + 1); start < text.size(); ++start) {
        const auto c = static_cast<unsigned char>(text[start]);
        const bool follows_word = start > 0 && is_in_word(text[start - 1]);
        if (follows_word || (number ? std::isdigit(c) : std::isalpha(c)) == 0) continue;
        std::size_t end = start;
        while (end < text.size() && is_in_word(text[end])) ++end;
        return {start, end - start};
    }
    return {text.size(), 0};
}

// A word with all that follows it up to the next word, or with its whole block if it opens one.
Range pick_item(const std::string& text, Random& random) {
    const Range word = pick(text, false, random);
    std::size_t end = word.start + word.length;
    for (int depth = 0; end < text.size(); ++end) {
        // A closing brace at depth 0 belongs to the block around the word and has to stay behind.
        // Letters inside the word's own block do not stop the scan, so "sphere { 0, 1 } box"
        // yields all that comes before "box".
        if (depth == 0 && (std::isalpha(static_cast<unsigned char>(text[end])) != 0 || text[end] == '}')) break;
        depth += (text[end] == '{') - (text[end] == '}');
    }
    return {word.start, end - word.start};
}

void insert_between_words(std::string& text, const std::string& piece, Random& random) {
    const std::size_t brace = text.find('}', random() % (text.size() + 1));
    const bool ends_block = brace != std::string::npos && random() % 2 == 0;
    // Without a brace the piece goes before a word, or at the end if none follows. The spaces keep
    // it from merging with its neighbours.
    text.insert(ends_block ? brace : pick(text, false, random).start, ' ' + piece + ' ');
}

}  // namespace

// Empty for formats other than these two, which Mutate_Text allows for.
std::vector<std::string> Dictionary(Format format) {
    std::vector<std::string> words;
    if (format == Format::SceneText) {
        for (const ReservedWord& reserved : Reserved_Words()) words.emplace_back(reserved.word);
    } else if (format == Format::OptionText) {
        for (const IniOptionRow& row : Option_Table()) words.emplace_back(row.key);
        for (const SwitchRow& row : Switch_Table()) words.emplace_back(row.letters);
    }
    return words;
}

void Mutate_Text(std::string& text, const std::vector<std::string>& dictionary, Random& random) {
    const auto any_of = [&](const auto& choices) { return std::string(choices[random() % choices.size()]); };
    const auto replace = [&](Range range, const std::string& with) { text.replace(range.start, range.length, with); };

    // Testing for an empty dictionary first keeps any_of below from dividing by zero. If no number
    // follows the random place, the new one is appended.
    if (dictionary.empty() || random() % 5 < 3) return replace(pick(text, true, random), any_of(awkward_numbers));
    switch (random() % 4) {
        case 0: return replace(pick(text, false, random), any_of(dictionary));
        case 1: return replace(pick_item(text, random), "");
        case 2: return insert_between_words(text, any_of(dictionary) + ' ' + any_of(awkward_numbers), random);
        // Splicing the text with itself repeats one of its own items elsewhere.
        default: return Splice_Text(text, std::string(text), random);
    }
}

void Splice_Text(std::string& text, const std::string& other, Random& random) {
    const Range item = pick_item(other, random);
    insert_between_words(text, other.substr(item.start, item.length), random);
}

void Repair_PNG_Checksums(std::string& file) {
    constexpr std::size_t signature_size = 8;
    constexpr std::size_t field_size = 4;  // of a chunk's length, type and checksum alike
    auto* bytes = reinterpret_cast<std::uint8_t*>(file.data());
    // A chunk takes at least 12 bytes, with no data. One at 8 with 13 bytes of data has its
    // checksum at 8 + 8 + 13 = 29, and the next chunk starts at 33.
    for (std::size_t chunk = signature_size; chunk + 3 * field_size <= file.size();) {
        std::size_t length = 0;
        for (std::size_t i = 0; i < field_size; ++i) length = length << 8 | bytes[chunk + i];
        const std::size_t checksum_at = chunk + 2 * field_size + length;
        // A length that runs past the end leaves no place to find the next chunk, so the rest
        // stays as it is.
        if (checksum_at + field_size > file.size()) return;

        // The checksum covers the type and the data but not the length, and is stored with its
        // highest byte first.
        const uLong checksum = crc32_z(0, bytes + chunk + field_size, field_size + length);
        for (std::size_t i = 0; i < field_size; ++i) {
            bytes[checksum_at + i] = static_cast<std::uint8_t>(checksum >> (24 - 8 * i));
        }
        chunk = checksum_at + field_size;
    }
}

}  // namespace corvel::fuzz
