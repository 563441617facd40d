// A cursor over the bytes of a font file that reads big-endian values and never leaves the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>

#include "base/messages.h"

namespace corvel {

// Refers to the bytes without owning them, so they must outlive the reader. A copy moves
// independently of the original, which lets callers keep a table's start while reading on.
class FontReader {
public:
    using Site = std::source_location;

    FontReader(std::span<const std::uint8_t> bytes, std::uint64_t position) : bytes(bytes), next(position) {}

    std::uint64_t position() const { return next; }
    bool has(std::uint64_t count) const { return next + count <= bytes.size(); }
    // Moves without a check, even past the end; the next read then reports the error.
    void skip(std::uint64_t count) { next += count; }

    // The default argument is evaluated where the function is called, so the message names the
    // caller's line.
    std::uint8_t u8(Site site = Site::current()) {
        if (!has(1)) {
            Report_Error("Cannot read TrueType font file at line %d, %s", static_cast<int>(site.line()),
                         site.file_name());
        }
        return bytes[next++];
    }

    std::uint16_t u16(Site site = Site::current()) { return static_cast<std::uint16_t>(number(2, site)); }
    // Reinterprets the two bytes as signed: 0xFFFE becomes -2.
    std::int16_t s16(Site site = Site::current()) { return static_cast<std::int16_t>(number(2, site)); }
    std::uint32_t u32(Site site = Site::current()) { return number(4, site); }

private:
    std::uint32_t number(int size, Site site) {
        if (!has(size)) {
            Report_Error("Error reading TrueType font file at line %d, %s", static_cast<int>(site.line()),
                         site.file_name());
        }
        std::uint32_t value = 0;
        // The highest byte comes first: 0x12 and then 0x34 give 0x1234.
        for (int i = 0; i < size; ++i) value = value << 8 | bytes[next++];
        return value;
    }

    std::span<const std::uint8_t> bytes;
    std::uint64_t next;
};

}  // namespace corvel
