/*
 * Gives the picture loaders checked access to a file, with failures ending in a fatal error that
 * names it. The constructor opens the file and notes its length, which later bounds seeks and
 * claimed picture sizes. Two helpers build grey palettes and unpack small samples.
 */
#include "image/picture_source.h"

#include "base/messages.h"

namespace corvel {

PictureSource::PictureSource(const std::string& name, FileKind kind, const std::string& cannot_open,
                             const char* cannot_read, IfMissing if_missing)
    : stream(Locate_Open_Input_File(name, kind, if_missing)),
      path(stream ? stream->name : name),
      cannot_read(cannot_read) {
    if (!stream) fail(cannot_open);
    length = FileStream_Size(*stream);
}

void PictureSource::fail(const std::string& message) const {
    Report_Error("%s\nImage file: %s", message.c_str(), path.c_str());
}

std::uint32_t PictureSource::little_endian(int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= std::uint32_t{byte()} << 8 * i;
    return value;
}

std::uint32_t PictureSource::big_endian(int size) {
    std::uint32_t value = 0;
    // The bytes 0x12 and 0x34 give 0x1234.
    for (int i = 0; i < size; ++i) value = value << 8 | byte();
    return value;
}

void PictureSource::read(std::span<std::uint8_t> bytes) {
    if (!FileStream_Read(*stream, bytes.data(), bytes.size())) fail();
}

void PictureSource::seek(std::int64_t position) {
    if (position < 0 || position > length || !FileStream_Seek(*stream, position)) fail();
}

void PictureSource::check_size(std::int64_t width, std::int64_t height, std::int64_t pixels_per_byte) const {
    constexpr std::int64_t always_affordable = 4096 * 4096;
    if (!Is_Reasonable_Image_Size(width, height)) fail();
    // Sizes up to 4096 by 4096 pass whatever the file's length. At one pixel per byte, 5000 by
    // 5000 needs a file of at least 25,000,000 bytes.
    if (width * height > always_affordable && width * height / pixels_per_byte > length) fail();
}

// Spreads greys evenly from 0 to 255. `last_index` must not be 0, as it is the divisor.
Array<PaletteEntry> Grey_Palette(int last_index) {
    Array<PaletteEntry> palette;
    for (int index = 0; index <= last_index; ++index) {
        const auto grey = static_cast<std::uint16_t>(index * 255 / last_index);
        palette.push_back({grey, grey, grey});
    }
    return palette;
}

// Takes samples from the high bits down: with 4 bits, 0xA7 gives 10, then 7. `bits` may be at most
// 8, since one byte is fetched per sample at most. Bits left over at the end are dropped, so the
// next call starts on a whole byte.
void Unpack_Samples(std::span<const std::uint8_t> packed, int bits, std::span<std::uint8_t> samples) {
    auto next = packed.begin();
    unsigned waiting = 0;
    int waiting_bits = 0;
    for (std::uint8_t& sample : samples) {
        if (waiting_bits < bits) {
            waiting = waiting << 8 | *next++;
            waiting_bits += 8;
        }
        waiting_bits -= bits;
        sample = static_cast<std::uint8_t>(waiting >> waiting_bits & ((1U << bits) - 1));
    }
}

}  // namespace corvel
