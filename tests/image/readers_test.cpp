/*
 * Compares loaded pictures with what independent programs make of the same files, and feeds the
 * loaders hand-built bytes for layouts and faults of other kinds. The fixture writes a small card
 * as PPM and PAM, from which the shell commands in variants make their files. The builders bmp(),
 * targa(), gif() and iff() return bytes that load_bytes() stores and loads. Pixels are read
 * through Image_Colour_At, so pictures with and without a palette are judged alike. Where a load
 * may fail, Fatal_Error_Of catches the error and hands its text to the test.
 */
#include "image/readers.h"

#include "image/pictures.h"

namespace corvel::test {
namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pointwise;

struct Variant {
    const char* name;
    ImageFileType type;
    const char* command;  // makes the file $F from card.ppm, which has 15 colours, or from alpha.pam
    // Whether the loader should store palette indices, which a comparison of samples alone would
    // not show.
    bool is_indexed = false;
    int tolerance = 0;  // in 255ths
};

// An entry serves the damage test too, which expects its first 30 bytes to fail, so the file it
// makes has to be longer than that.
const Variant variants[] = {
    {"plain.bmp", IMG_SYS, "ppmtobmp -bpp 24 card.ppm >$F"},
    {"long_header.bmp", IMG_SYS, "convert card.ppm -type TrueColor $F"},
    {"os2.bmp", IMG_SYS, "ppmtobmp -os2 -bpp 8 card.ppm >$F", true},
    {"four_bits.bmp", IMG_SYS, "ppmtobmp -bpp 4 card.ppm >$F", true},
    {"one_bit.bmp", IMG_SYS, "convert card.ppm -monochrome ppm:- | ppmtobmp -bpp 1 >$F", true},
    {"eight_bits.bmp", IMG_SYS, "convert card.ppm -type Palette bmp3:$F", true},
    {"rle8.bmp", IMG_SYS, "convert card.ppm -swirl 40 -type Palette -compress RLE bmp3:$F", true},
    {"plain.gif", IMG_GIF, "ppmtogif card.ppm >$F", true},
    {"full_table.gif", IMG_GIF, "convert -seed 1 -size 150x150 xc: +noise Random -set comment x $F", true},
    {"colour.jpg", IMG_JPEG, "convert card.ppm $F"},
    {"progressive.jpg", IMG_JPEG, "convert card.ppm -interlace JPEG -colorspace Gray $F"},
    {"binary.ppm", IMG_PPM, "cp card.ppm $F"},
    {"text.ppm", IMG_PPM, "pamdepth 15 card.ppm | pnmtoplainpnm >$F"},
    {"binary.pgm", IMG_PGM, "ppmtopgm card.ppm >$F", true},
    {"text.pgm", IMG_PGM, "ppmtopgm card.ppm | pamdepth 100 | pnmtoplainpnm >$F", true, 1},
    {"colour.png", IMG_PNG, "convert card.ppm png24:$F"},
    {"deep.png", IMG_PNG, "convert alpha.pam png64:$F"},
    {"interlaced.png", IMG_PNG, "convert alpha.pam -interlace PNG png32:$F"},
    {"palette.png", IMG_PNG, "pnmtopng -transparent =rgb:00/00/00 card.ppm >$F", true},
    {"two_bits.png", IMG_PNG, "ppmtopgm card.ppm | pamdepth 3 | pnmtopng -force -interlace >$F", true},
    {"clear_grey.png", IMG_PNG, "ppmtopgm card.ppm | pnmtopng -force -transparent =rgb:00/00/00 >$F", true},
    {"deep_grey.png", IMG_PNG, "convert alpha.pam -alpha off -colorspace Gray -depth 16 png:$F", false, 1},
    {"grey_alpha.png", IMG_PNG, "convert alpha.pam -colorspace Gray -define png:color-type=4 $F"},
    {"plain.tga", IMG_TGA, "pamtotga -rgb -norle card.ppm >$F"},
    {"coded.tga", IMG_TGA, "pamtotga -rgb card.ppm >$F"},
    {"alpha.tga", IMG_TGA, "convert alpha.pam -compress RLE -orient TopLeft $F"},
    {"mapped.tga", IMG_TGA, "pamtotga -cmap -norle card.ppm >$F", true},
    {"coded_mapped.tga", IMG_TGA, "pamtotga -cmap card.ppm >$F", true},
    {"grey.tga", IMG_TGA, "ppmtopgm card.ppm | pamtotga -mono -norle >$F"},
    {"coded_grey.tga", IMG_TGA, "ppmtopgm card.ppm | pamtotga -mono >$F"},
    {"colour.tif", IMG_TIFF, "convert card.ppm -type TrueColor -compress LZW $F"},
    {"upside_down.tif", IMG_TIFF, "convert card.ppm -type TrueColor -orient BottomLeft $F"},
    {"grey.tif", IMG_TIFF, "convert card.ppm -colorspace Gray $F"},
    {"deep.tif", IMG_TIFF, "convert card.ppm -depth 16 $F"},
    {"palette.tif", IMG_TIFF, "pnmtotiff -rowsperstrip 3 card.ppm >$F", true},
    {"four_bits.tif", IMG_TIFF, "pnmtotiff -indexbits=4 -packbits card.ppm >$F", true},
    {"tiled.tif", IMG_TIFF, "pnmtotiff card.ppm >strips.tif && tiffcp -t -c zip -w 16 -l 16 strips.tif $F"},
    {"plain.iff", IMG_IFF, "ppmtoilbm -nocompress card.ppm >$F", true},
    {"packed.iff", IMG_IFF, "ppmtoilbm -fixplanes 8 -compress card.ppm >$F", true},
};

class Readers : public PictureTest {
protected:
    Readers() {
        std::string colours;
        std::string with_alpha;
        for (int y = 0; y < card_height; ++y) {
            for (int x = 0; x < card_width; ++x) {
                const int shade = (std::min(x, 8) + 3 * y) % 15;
                // Multiples of 17 are exact in 4 bits, since 17 * n / 255 = n / 15, so variants
                // with 15 as their maximum lose nothing. Shade 2 gives 34, 238 and 136.
                colours += Bytes({shade * 17, shade * 7 % 15 * 17, shade * 4 % 15 * 17});
                // Alpha falls from 255 to 141 without repeating a value, because y stays below 9,
                // so a misplaced pixel shows.
                with_alpha += colours.substr(colours.size() - 3) + Bytes({255 - x * 9 - y});
            }
        }
        folder.write("card.ppm", "P6 13 7 255\n" + colours);
        folder.write("alpha.pam",
                     "P7\nWIDTH 13\nHEIGHT 7\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + with_alpha);
    }

    static Image load(ImageFileType type, const std::string& name, Flags<ImageFileType> flags = {}) {
        Image image;
        // The flags have to be set before loading, since they change how samples are converted.
        image.flags = flags;
        Load_Image(image, type, name);
        return image;
    }

    // The fixed name says nothing of the type, and the tests of errors look for it in the message.
    Image load_bytes(ImageFileType type, const std::string& bytes) const {
        folder.write("picture.dat", bytes);
        return load(type, "picture.dat");
    }

    // F is set by a statement of its own, because an assignment placed in front of a command takes
    // effect after the shell has expanded $F.
    static void make(const Variant& variant) { run("F="s + variant.name + "; " + variant.command); }
};

// Keeps the order and range of decode(), top row first with alpha as one minus transmit, so that
// the two lists can be compared directly.
Samples samples_of(const Image& image) {
    Samples samples;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Colour colour = Image_Colour_At(image, x, y);
            for (const float value : {colour.red, colour.green, colour.blue, 1.0F - colour.transmit}) {
                samples.push_back(static_cast<int>(std::lround(value * 65535.0)));
            }
        }
    }
    return samples;
}

// Red, green and blue of every pixel, from 0 to 255.
std::vector<int> colours_of(const Image& image) {
    std::vector<int> colours;
    const Samples samples = samples_of(image);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Leaves out alpha, and divides by 257 because 255 * 257 = 65535.
        if (i % 4 != 3) colours.push_back(samples[i] / 257);
    }
    return colours;
}

std::string little_endian(std::initializer_list<std::int64_t> values, int size) {
    std::string bytes;
    for (const std::int64_t value : values) {
        // The lowest byte comes first. The shift keeps the sign, so a height of -2 becomes fe ff
        // ff ff.
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> 8 * i);
    }
    return bytes;
}

// With two colours, black and white.
std::string bmp(int width, int height, int bits, int compression, const std::string& data) {
    // The data offset of 62 covers headers of 14 and 40 bytes and two palette entries of 4. The
    // file size stays 0, and the caller has to pad the rows in data.
    return "BM" + little_endian({0, 0, 62, 40, width, height}, 4) + little_endian({1, bits}, 2) +
           little_endian({compression, 0, 0, 0, 2, 0, 0, 0xffffff}, 4) + data;
}

std::string targa(int type, int map_length, int map_bits, int width, int height, int bits, const std::string& data) {
    // The byte that announces a colour map stays 0 even when data begins with one, so the loader
    // has to go by the type and the map length. The 0x20 at the end puts the top row first.
    return Bytes({0, 0, type}) + little_endian({0, map_length}, 2) + Bytes({map_bits}) +
           little_endian({0, 0, width, height}, 2) + Bytes({bits, 0x20}) + data;
}

// Two pixels wide and one high, with two colours.
std::string gif(const std::string& blocks) {
    return "GIF89a" + Bytes({2, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255}) + blocks;
}

// Flag 0x80 announces a local colour table and 0x40 interlacing. The caller adds the table, the
// minimum code size, blocks with their lengths and a closing 0. At a size of 2, codes start with
// three bits, lowest bits first, 4 meaning clear and 5 end, so the byte 0x01 holds the pixels 1
// and 0.
std::string gif_image(int flags = 0) {
    return Bytes({',', 0, 0, 0, 0, 2, 0, 1, 0, flags});
}

// Only the lowest byte of the big-endian size is filled, so data has to stay below 256 bytes, also
// for a FORM with its contents. The size does not count the padding byte after odd data.
std::string chunk(const std::string& id, const std::string& data) {
    return id + Bytes({0, 0, 0, static_cast<int>(data.size())}) + data + std::string(data.size() % 2, '\0');
}

// One pixel wide. Each value gives a row, with its bits in the planes.
std::string iff(int planes, int masking, const std::string& chunks, std::initializer_list<int> values) {
    std::string body;
    for (const int value : values) {
        // A plane's row takes two bytes, with the pixel in the top bit. The mask plane comes last:
        // with two planes and a mask, 5 is 101 in binary, which is colour 1 with its mask bit set.
        for (int plane = 0; plane < planes + masking; ++plane) body += Bytes({(value >> plane & 1) << 7, 0});
    }
    const std::string header =
        Bytes({0, 1, 0, static_cast<int>(values.size()), 0, 0, 0, 0, planes, masking}) + std::string(10, 0);
    // The ANNO chunk has three bytes, so the loader must skip a chunk it has no use for together
    // with its padding.
    return chunk("FORM", "ILBM" + chunk("ANNO", "odd") + chunk("BMHD", header) + chunks + chunk("BODY", body));
}

// In this mode the upper two of six bits choose what the lower four do: 0 takes a palette entry, 1
// sets blue, 2 red and 3 green, while the rest is held from the pixel before. 0x2f thus sets red
// to 15 * 17 = 255. With rows one pixel wide, the test also shows that the colour is held from row
// to row.
const std::string hold_and_modify = chunk("CAMG", Bytes({0, 0, 8, 0}));

TEST_F(Readers, AgreeWithOtherProgramsOnEveryVariant) {
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        make(variant);
        const Image image = load(variant.type, variant.name);
        // IFF files are judged by the card they were made from, which works because the conversion
        // loses no colour.
        const Samples expected = decode(variant.type == IMG_IFF ? "card.ppm" : variant.name);
        EXPECT_THAT(samples_of(image), Pointwise(Within(variant.tolerance * 257), expected));
        EXPECT_EQ(image.storage == ImageStorage::Indexed, variant.is_indexed);
    }
}

TEST_F(Readers, DamagedFilesLoadOrFailButNeverCrash) {
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        make(variant);
        const std::string whole = folder.read(variant.name);
        // Thirty bytes are too few for these pictures, so an error is required here, while the
        // damaged copies below may load or fail.
        EXPECT_THAT(Fatal_Error_Of([&] { load_bytes(variant.type, whole.substr(0, 30)); }), HasSubstr("picture.dat"));
        For_Damaged_Copies(whole, 40, [&](const std::string& damaged) {
            Fatal_Error_Of([&] {
                const Image image = load_bytes(variant.type, damaged);
                // Reads the last pixel, where storage smaller than the stated size would be
                // overrun.
                Image_Colour_At(image, image.width - 1, image.height - 1);
            });
        });
    }
}

// Samples are scaled to 255 and clamped: with a maximum of 15, 7 gives 119 and 32 gives 255. Grey
// deeper than 8 bits is split into red as the high byte and green as the low one, so 500 of 1000
// is 0x7fff, or 127 and 255. Five-bit channels are shifted left by three, so 1 becomes 8 and 31
// becomes 248.
TEST_F(Readers, ReadWhatOtherProgramsDoNotWrite) {
    const struct {
        const char* what;
        ImageFileType type;
        std::string bytes;
        std::vector<int> colours;
    } cases[] = {
        {"comments, and 13 as the first sample", IMG_PPM, "P6\n# a\n1 # b\n1\n#c\n255\n\r\x02\x03", {13, 2, 3}},
        {"CR LF", IMG_PPM, "P6#a\r\n1 1\r\n255 \r\n\x01\x02\x03", {1, 2, 3}},
        {"a sample above the maximum", IMG_PPM, "P6 1 1 15 \x07\x0f\x20", {119, 255, 255}},
        {"an index beyond the palette", IMG_PGM, "P5 1 1 3\n\x09", {255, 255, 255}},
        {"deep grey text", IMG_PGM, "P2 1 1 1000 500", {127, 255, 0}},
        {"deep grey binary", IMG_PGM, "P5 1 1 65535\n\x12\x34", {0x12, 0x34, 0}},
        {"five bits a channel", IMG_TGA, targa(2, 0, 0, 1, 1, 15, Bytes({0x1f, 0x04})), {8, 0, 248}},
        {"a run across rows", IMG_TGA, targa(11, 0, 0, 1, 2, 8, Bytes({0x85, 9})), {9, 9, 9, 9, 9, 9}},
        {"a huge colour map", IMG_TGA, targa(1, 40000, 8, 1, 1, 8, std::string(40001, 7)), {7, 7, 7}},
        {"top row first", IMG_SYS, bmp(1, -2, 8, 0, Bytes({1, 0, 0, 0, 0, 0, 0, 0})), {255, 255, 255, 0, 0, 0}},
        {"runs of nibbles", IMG_SYS, bmp(2, 1, 4, 2, Bytes({5, 0x01, 0, 1})), {0, 0, 0, 255, 255, 255}},
        {"a move, and literals past the edge",
         IMG_SYS,
         bmp(2, 1, 4, 2, Bytes({0, 2, 1, 0, 0, 5, 0x91, 0x11, 0x10, 0, 0, 1})),
         {0, 0, 0, 255, 255, 255}},
        {"no clear code, no end code", IMG_GIF, gif(gif_image() + Bytes({2, 1, 0x01, 0})), {255, 255, 255, 0, 0, 0}},
        {"a local colour table",
         IMG_GIF,
         gif(gif_image(0x80) + Bytes({1, 2, 3, 4, 5, 6, 2, 1, 0x01, 0})),
         {4, 5, 6, 1, 2, 3}},
        {"a mask plane and no colour map", IMG_IFF, iff(2, 1, "", {5, 7}), {85, 85, 85, 255, 255, 255}},
        {"true colour with a colour map", IMG_IFF, iff(24, 0, chunk("CMAP", "abc"), {0xff0102}), {255, 1, 2}},
        {"hold-and-modify",
         IMG_IFF,
         iff(6, 0, chunk("CMAP", Bytes({1, 2, 3})) + hold_and_modify, {0x2f, 0x11, 0x32, 0x05}),
         {255, 2, 3, 255, 2, 17, 255, 34, 17, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(colours_of(load_bytes(c.type, c.bytes)), c.colours) << c.what;
}

// The codes 1, 0, 1 take three bits each. The table then has eight entries, so 0, 1, 0 and the end
// code 5 take four bits. That makes six pixels, two for the picture and two for each of the extra
// rows.
TEST_F(Readers, GifRowsBeyondThePictureAreDroppedWithAWarningEach) {
    // Three rows of the pixels 1 and 0 for a picture of one row.
    const Image image = load_bytes(IMG_GIF, gif(gif_image() + Bytes({2, 4, 0x41, 0x20, 0xa0, 0x00, 0})));
    EXPECT_THAT(colours_of(image), ElementsAre(255, 255, 255, 0, 0, 0));
    const std::string extra = "Warning: Extra data at end of GIF image.\n";
    EXPECT_EQ(recorded.warning, extra + extra);
}

// Octal bytes in the GIF cases show two three-bit codes, the first in the last digit. 070 is 0 and
// then 7, a code the table does not have yet; 002 starts with 2, beyond the two colours.
TEST_F(Readers, RefuseBadFilesByName) {
    const struct {
        ImageFileType type;
        std::string bytes;
        const char* message;
    } cases[] = {
        {IMG_PPM, "P5 1 1 255 a", "File is not in PPM format."},
        {IMG_PPM, "P6 0 1 255 ", "Invalid width or height read from PPM image."},
        {IMG_PPM, "P6 99999999999 1 255 ", "Invalid width or height read from PPM image."},
        {IMG_PPM, "P6 20000 20000 255 abc", "Cannot read data from PPM image."},
        {IMG_PPM, "P6 1 1 256 abcdef", "Unsupported number of colors (256) in PPM image."},
        {IMG_PGM, "P2 1 1", "Premature EOF in PGM image"},
        {IMG_TGA, targa(4, 0, 0, 1, 1, 8, "a"), "Unsupported file type 4 in TGA image."},
        {IMG_TGA, targa(1, 1, 24, 1, 1, 16, "abcde"), "Unsupported color map bit depth (16 bpp) in TGA image."},
        {IMG_TGA, targa(2, 0, 0, 1, 1, 40, "abcde"), "Bad pixelsize in TGA color."},
        {IMG_SYS, bmp(1, 1, 32, 0, "abcd"), "Invalid BMP image (depth=32 planes=1 compression=0)."},
        {IMG_SYS, bmp(-1, 1, 8, 0, "abcd"), "Error reading data from BMP image."},
        {IMG_GIF, "GIF90a1234567", "Unsupported GIF version 90a."},
        {IMG_GIF, gif(";"), "Error reading data from GIF image."},
        {IMG_GIF, gif(gif_image(0x40)), "Interlacing in GIF image unsupported."},
        {IMG_GIF, gif(gif_image() + Bytes({1, 1, 0, 0})), "Error reading data from GIF image."},
        {IMG_GIF, gif(gif_image() + Bytes({2, 1, 070, 0})), "Error reading data from GIF image."},
        {IMG_GIF, gif(gif_image() + Bytes({2, 1, 002, 0})), "Error - GIF image map color out of range."},
        {IMG_IFF, chunk("FORM", "ILBM" + chunk("BODY", "ab")), "Cannot read IFF image."},
        {IMG_IFF, iff(12, 0, "", {0}), "Cannot read IFF image."},
        {IMG_IFF, iff(8, 0, hold_and_modify, {0}), "Cannot read IFF image."},
        {IMG_IFF, iff(2, 0, chunk("CMAP", "abc"), {1}), "IFF color out of range in image."},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(Fatal_Error_Of([&] { load_bytes(c.type, c.bytes); }),
                    AllOf(HasSubstr(c.message), HasSubstr("picture.dat")));
    }
    run("convert card.ppm -colorspace CMYK print.jpg");
    EXPECT_THAT(Fatal_Error_Of([] { load(IMG_JPEG, "print.jpg"); }),
                HasSubstr("Unsupported color format in JPEG image."));
}

TEST_F(Readers, TiffIsRefusedWhenUndecodableOrNotPermitted) {
    run("convert card.ppm -type TrueColor -compress Zip card.tif");
    // The eight bytes of the TIFF header stay whole, and the damage begins right after them.
    EXPECT_THAT(Fatal_Error_Of([&] { load_bytes(IMG_TIFF, folder.read("card.tif").replace(8, 20, 20, 'x')); }),
                HasSubstr("Cannot read TIFF image."));
    // The card.tif on disk is intact, so the refused permission alone accounts for this error.
    front_end.allow_read = [](const std::string&, FileKind) { return false; };
    EXPECT_THAT(Fatal_Error_Of([] { load(IMG_TIFF, "card.tif"); }), HasSubstr("Cannot read TIFF image."));
}

// With a file gamma of 0.45455, 128 becomes 255 * (128 / 255) ^ 2.2, or 56. The -force keeps
// pnmtopng from choosing a more compact format for the grey pixel, such as a palette, to which
// gamma is not applied.
TEST_F(Readers, PngGammaAppliesOnRequestButNotToPalettes) {
    run("ppmmake rgb:80/80/80 1 1 >grey.ppm && pnmtopng -force -gamma 0.45455 grey.ppm >true.png");
    run("ppmmake rgb:80/80/00 1 1 | pnmtopng -gamma 0.45455 >palette.png");
    EXPECT_THAT(colours_of(load(IMG_PNG, "true.png")), ElementsAre(128, 128, 128));
    EXPECT_THAT(colours_of(load(IMG_PNG, "true.png", IMG_GAMMA)), ElementsAre(56, 56, 56));
    EXPECT_THAT(colours_of(load(IMG_PNG, "palette.png", IMG_GAMMA)), ElementsAre(128, 128, 0));
}

TEST_F(Readers, HeightsKeepSixteenBits) {
    folder.write("deep.pgm", "P2 1 1 65535 4660\n");
    run("pnmtopng deep.pgm >deep.png");
    // 4660 is 0x1234. Without IMG_KEEP16 the high byte alone remains, as the next check shows.
    EXPECT_EQ(image_height_at(load(IMG_PNG, "deep.png", IMG_KEEP16), 0, 0), 0x1234);
    EXPECT_THAT(colours_of(load(IMG_PNG, "deep.png")), ElementsAre(0x12, 0x12, 0x12));

    // Octal 011 holds the codes 1 and 1. For IMG_POT two neighbouring indices form one height, so
    // the width drops from 2 to 1 and the value is 0x0101.
    const Image halves = load_bytes(IMG_POT, gif(gif_image() + Bytes({2, 1, 011, 0})));
    EXPECT_EQ(halves.width, 1);
    EXPECT_EQ(image_height_at(halves, 0, 0), 0x0101);
}

// An alpha of 254 is already enough for a picture not to count as opaque. In the last file, the
// bytes 0 and 0x80 are palette entry 0 with its alpha bit set, the next two are entry 1 without
// it, and the final 0 is the pixel.
TEST_F(Readers, OpacityFollowsPaletteAndTransmitValues) {
    EXPECT_TRUE(Image_Is_Opaque(load_bytes(IMG_TGA, targa(2, 0, 0, 1, 1, 32, "abc\xff"))));
    EXPECT_FALSE(Image_Is_Opaque(load_bytes(IMG_TGA, targa(2, 0, 0, 1, 1, 32, "abc\xfe"))));
    // The second entry is transparent, though no pixel uses it.
    EXPECT_FALSE(Image_Is_Opaque(load_bytes(IMG_TGA, targa(1, 2, 16, 1, 1, 8, Bytes({0, 0x80, 0, 0, 0})))));
}

}  // namespace
}  // namespace corvel::test
