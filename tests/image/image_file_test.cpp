/*
 * Checks that pictures written row by row can be decoded by ImageMagick, and that a render broken
 * off part way can be continued from the file it left. A Format names the file and sets the global
 * options, so choose() has to run before the file is opened for its settings to count. An
 * interruption is imitated by destroying an ImageFile without Finish(). resume() then reads back
 * the rows that survived, closes the file, opens it again with Append at that row, writes the rest
 * and calls Finish().
 */
#include "image/image_file.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "image/pictures.h"
#include "options/render_options.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using testing::Pointwise;
using enum ImageFileMode;
using Row = std::vector<Colour>;

// Name and type go to Open_Image_File, but the other settings reach the writer through the global
// options. A Format that was not chosen leaves those of an earlier one in force.
struct Format {
    const char* name;
    ImageFileType type;
    char letter;
    int bits = 8;
    bool alpha = false;
    bool grey = false;

    void choose() const {
        options.output_file_type = letter;
        options.bits_per_colour = bits;
        options.output_alpha = alpha;
        options.hf_gray_16 = grey;
    }
};

// Positions matter: the fixture's bmp, ppm and png refer to entries 0, 4 and 5, and tests use
// entries 1 and 2 directly.
const Format continuable[] = {
    {"plain.bmp", IMG_SYS, 's'},          {"plain.tga", IMG_TGA, 't'},
    {"coded.tga", IMG_TGA, 'c'},          {"alpha.tga", IMG_TGA, 'c', 8, true},
    {"plain.ppm", IMG_PPM, 'p'},          {"plain.png", IMG_PNG, 'n'},
    {"shallow.png", IMG_PNG, 'n', 5},     {"twelve.png", IMG_PNG, 'n', 12},
    {"deep.png", IMG_PNG, 'n', 16, true}, {"grey.png", IMG_PNG, 'n', 16, true, true},
};

const Format others[] = {
    {"shallow.ppm", IMG_PPM, 'p', 5},
    {"twelve.ppm", IMG_PPM, 'p', 12},
    {"grey.pgm", IMG_PPM, 'p', 16, false, true},
    {"smooth.jpg", IMG_JPEG, 'j', 4},
};

// Ramps that end in a flat stretch, so that coded rows have both kinds of packet.
Row card_row(int y, int width = card_width) {
    Row row;
    for (int x = 0; x < width; ++x) {
        // Red climbs from 0.4 to 0.6 up to x = 8, after which the pixels are equal, a run of five
        // at the card's width of 13. Green changes by 0.02 from row to row and repeats after nine,
        // so a row can be recognised when it is read back.
        const double along = std::min(x, 8) / 8.0;
        row.push_back(Make_Colour(0.4 + 0.2 * along, 0.45 + 0.02 * (y % 9), 0.5 - 0.1 * along, 0.9, along / 2));
    }
    return row;
}

Samples card_samples(const Format& format) {
    Samples samples;
    for (int y = 0; y < card_height; ++y) {
        for (const Colour& c : card_row(y)) {
            const double grey = 0.30 * c.red + 0.59 * c.green + 0.11 * c.blue;
            for (const double value : {c.red, c.green, c.blue})
                samples.push_back(static_cast<int>((format.grey ? grey : value) * 65535));
            samples.push_back(format.alpha ? static_cast<int>((1 - c.transmit) * 65535) : 65535);
        }
    }
    return samples;
}

// While it lives, a write beyond the size fails as it would on a full disk.
class FileSizeLimit {
public:
    // Lowers the soft limit only. An unprivileged process could not raise the hard limit again in
    // the destructor.
    explicit FileSizeLimit(rlim_t size) {
        getrlimit(RLIMIT_FSIZE, &previous);
        const rlimit lowered{size, previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }

    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previous_handler);
    }

private:
    rlimit previous{};
    // Member initialisers run before the constructor's body, so the signal is already ignored when
    // the limit drops. A write past the limit then returns an error instead of ending the process.
    void (*previous_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
};

class ImageFiles : public PictureTest {
protected:
    ImageFiles() { options.scene_base_name = "scene"; }

    std::unique_ptr<ImageFile> open(const Format& format, ImageFileMode mode, int line = 0) const {
        return Open_Image_File(format.type, format.name, width, height, mode, line);
    }

    void write_rows(ImageFile& file, int end) const {
        while (file.Line_Number() < end) file.Write_Line(card_row(file.Line_Number(), width));
    }

    void write_whole(const Format& format, int first_row = 0) const {
        format.choose();
        const auto file = open(format, Write, first_row);
        write_rows(*file, height);
        file->Finish();
    }

    // Returns the row at which the file broke off.
    int resume(const Format& format, int first_row = 0) const {
        auto file = open(format, ReadBack, first_row);
        if (!file) return -1;
        Row row(width);
        while (file->Line_Number() < height && file->Read_Line(row) == RowResult::Read) {
            // Read_Line has already advanced the counter, so the row just read is the one before
            // it.
            const Colour written = card_row(file->Line_Number() - 1).front();
            // Allows two steps of the stored depth, counted as 8 bits at most. From 8 bits on that
            // is 2 / 256 = 0.0078, well below the 0.02 between neighbouring rows, so a displaced
            // row fails.
            EXPECT_NEAR(row.front().green, written.green, format.grey ? 0.1 : 2.0 / (1 << std::min(format.bits, 8)));
        }
        // The exchange empties the pointer, and the reader it held is destroyed at the end of this
        // statement. The path is thus closed before it is opened for appending.
        const int line = std::exchange(file, nullptr)->Line_Number();
        file = open(format, Append, line);
        write_rows(*file, height);
        file->Finish();
        return line;
    }

    std::string write_one_row(const Format& format, const Row& row) const {
        format.choose();
        const auto file = Open_Image_File(format.type, format.name, static_cast<int>(row.size()), 1, Write, 0);
        file->Write_Line(row);
        file->Finish();
        return folder.read(format.name);
    }

    int width = card_width;
    int height = card_height;
    const Format& bmp = continuable[0];
    const Format& ppm = continuable[4];
    const Format& png = continuable[5];
    const Format& jpeg = others[3];
};

TEST_F(ImageFiles, EveryFormatIsReadByAnotherProgram) {
    for (const auto& formats : {std::span<const Format>(continuable), std::span<const Format>(others)}) {
        for (const Format& format : formats) {
            write_whole(format);
            // The tolerance is one step of the stored depth in 16-bit samples, a sixteenth more
            // and 1: that makes 273 at 8 bits, where neighbouring values lie 257 apart, and 2 at
            // 16 bits.
            EXPECT_THAT(decode(format.name),
                        Pointwise(Within((65536 >> format.bits) * 17 / 16 + 1), card_samples(format)))
                << format.name;
        }
    }
}

TEST_F(ImageFiles, ContinuedFileEqualsAnUninterruptedOneWhateverTheOptionsHaveBecome) {
    for (const Format& format : continuable) {
        write_whole(format);
        const Samples uninterrupted = decode(format.name);
        for (const int stop : {1, 4, card_height}) {
            SCOPED_TRACE(testing::Message() << format.name << " stopped at " << stop);
            format.choose();
            write_rows(*open(format, Write), stop);
            // Sets contrary options: another letter, a depth that no entry uses and the opposite
            // alpha. The continuation has to go by the file and not by these.
            Format{"", format.type, format.letter == 't' ? 'c' : 't', 11, !format.alpha, format.type != IMG_TGA}
                .choose();
            EXPECT_EQ(resume(format), stop);
            EXPECT_EQ(decode(format.name), uninterrupted);
            EXPECT_FALSE(std::filesystem::exists("scene.tpn"));
        }
    }
}

TEST_F(ImageFiles, KilledRenderKeepsItsRows) {
    // At three bytes a pixel a row takes 1920 bytes, so a buffer of 5000 can keep parts of three
    // rows from the disk, hence 22 of 25 below. The PNG may lose five, as compression holds data
    // back too.
    width = 640;
    height = 30;
    for (const int buffer_size : {0, 5000}) {
        options.buffer_size = buffer_size;
        for (const Format& format : {bmp, continuable[1], ppm, png}) {
            write_whole(format);
            const Samples uninterrupted = decode(format.name);
            auto file = open(format, Write);
            write_rows(*file, 25);
            // Read while the file object is alive, these bytes are what a killed process would
            // leave. Destroying the object may still write, so they are put back afterwards.
            const std::string on_disk = folder.read(format.name);
            file.reset();
            folder.write(format.name, on_disk);
            EXPECT_GE(resume(format), format.type == IMG_PNG ? 20 : buffer_size == 0 ? 25 : 22) << format.name;
            EXPECT_TRUE(decode(format.name) == uninterrupted) << format.name;
        }
    }
}

TEST_F(ImageFiles, RenderThatBeganLowerDownResumesAtItsOwnRow) {
    for (const Format& format : continuable) {
        format.choose();
        write_rows(*open(format, Write, 2), 5);
        // Rows 2 to 4 have been written. Targa and PNG files tell where they began, so they are
        // resumed from 0, while for BMP and PPM the caller has to give the first row again.
        const bool file_records_start = format.type == IMG_TGA || format.type == IMG_PNG;
        EXPECT_EQ(resume(format, file_records_start ? 0 : 2), 5) << format.name;
    }
    // A BMP row of 13 pixels takes 39 bytes and one of padding, which three mark bytes and 37
    // zeros fill. Rows are stored bottom up, so the unwritten rows 0 and 1 come last in the file.
    const std::string marked_top_row = Bytes({0x15, 0x05, 0x75}) + std::string(37, '\0');
    EXPECT_TRUE(folder.read(bmp.name).ends_with(marked_top_row + marked_top_row));
}

TEST_F(ImageFiles, FileOfAnotherSizeIsRefusedAndLeftAlone) {
    for (const Format& format : continuable) {
        width = card_width;
        write_whole(format);
        const Files before = folder.files();
        --width;
        EXPECT_THAT(Fatal_Error_Of([&] { resume(format); }),
                    HasSubstr("file dimensions do not match render resolution."));
        EXPECT_EQ(folder.files(), before);
    }
}

TEST_F(ImageFiles, FilesThatCannotBeContinued) {
    for (const Format& format : std::span(others).first(3)) {
        write_whole(format);
        EXPECT_EQ(resume(format), -1) << format.name;
    }
    for (const std::string kind : {"-interlace PNG png24:", "png8:", "-monochrome "}) {
        run("convert -size 13x7 gradient: " + kind + png.name);
        EXPECT_EQ(resume(png), -1) << kind;
    }
    EXPECT_THAT(Fatal_Error_Of([&] { resume(jpeg); }), HasSubstr("Cannot do partial reading of JPEG images."));

    write_whole(bmp);
    constexpr std::size_t data_offset_field = 10;
    // Moves the data offset from 54, the end of the usual headers, to 58 and adds four bytes.
    // Length and offset still agree, so the unusual header itself must cause the refusal.
    folder.write(bmp.name, folder.read(bmp.name).replace(data_offset_field, 1, 1, 58) + "more");
    EXPECT_THAT(Fatal_Error_Of([&] { resume(bmp); }), HasSubstr("Wrong BMP image format."));
    write_whole(bmp);
    std::filesystem::resize_file(bmp.name, 200);
    EXPECT_THAT(Fatal_Error_Of([&] { resume(bmp); }), HasSubstr("Wrong BMP image format."));
}

TEST_F(ImageFiles, DamagedFilesAreContinuedOrRefusedButNeverCrash) {
    for (const Format& format : continuable) {
        SCOPED_TRACE(format.name);
        write_whole(format);
        For_Damaged_Copies(folder.read(format.name), 30, [&](const std::string& damaged) {
            folder.write(format.name, damaged);
            // A temporary file left by the previous copy would make the next PNG fail for that
            // reason alone.
            std::filesystem::remove("scene.tpn");
            format.choose();
            Fatal_Error_Of([&] {
                auto file = open(format, ReadBack);
                Row row(width);
                while (file && file->Line_Number() < height && file->Read_Line(row) == RowResult::Read) {
                }
                const ImageFileMode next = file ? Append : Write;
                const int line = file ? std::exchange(file, nullptr)->Line_Number() : 0;
                file = open(format, next, line);
                if (file) write_rows(*file, height);
            });
        });
    }
}

TEST_F(ImageFiles, PngRecoversFromAnInterruptedContinuation) {
    png.choose();
    write_rows(*open(png, Write), 3);
    std::filesystem::copy(png.name, "scene.tpn");
    EXPECT_THAT(Fatal_Error_Of([&] { resume(png); }), HasSubstr("Both original and temporary PNG files exist"));
    std::filesystem::remove(png.name);
    EXPECT_EQ(resume(png), 3);

    open(png, Write).reset();
    EXPECT_EQ(resume(png), -1);
    EXPECT_THAT(recorded.warning, HasSubstr("Error: Cannot read PNG data.\n"));
    EXPECT_FALSE(std::filesystem::exists("scene.tpn"));
}

TEST_F(ImageFiles, PngIsNotMovedWithoutPermission) {
    write_whole(png);
    const Files before = folder.files();
    for (const std::string refused : {png.name, "scene.tpn"}) {
        front_end.allow_write = [&](const std::string& path, FileKind) { return path != refused; };
        EXPECT_THAT(Fatal_Error_Of([&] { resume(png); }), HasSubstr("Cannot make temporary PNG file"));
        EXPECT_EQ(folder.files(), before);
    }
}

TEST_F(ImageFiles, DeepPngWithoutSignificantBitsIsContinuedAtItsOwnDepth) {
    const Format deep{"deep.png", IMG_PNG, 'n', 16};
    write_whole(deep);
    const Samples uninterrupted = decode(deep.name);
    write_rows(*open(deep, Write), 3);
    std::string file = folder.read(deep.name);
    // Four bytes of length, four of type, one for each of three channels and four of checksum. The
    // length comes first, hence the 4 subtracted below.
    constexpr std::size_t chunk_size = 15;
    folder.write(deep.name, file.erase(file.find("sBIT") - 4, chunk_size));

    // Asks for 8 bits, so the depth of 16 has to come from the file.
    png.choose();
    EXPECT_EQ(resume(deep), 3);
    EXPECT_EQ(decode(deep.name), uninterrupted);
}

TEST_F(ImageFiles, RowsMissingFromAJpegAreBlack) {
    height = 80;
    // Rows 32 to 47 fill whole blocks, since both ends are multiples of 16, so coding does not
    // blend them with the black rows around them.
    write_rows(*open(jpeg, Write, 32), 48);
    const Samples samples = decode(jpeg.name);
    ASSERT_EQ(std::ssize(samples), 4 * width * height);
    EXPECT_EQ(samples.front(), 0);
    EXPECT_GT(samples[4 * width * 40], 20000);
    EXPECT_EQ(samples[samples.size() - 2], 0);
}

TEST_F(ImageFiles, FullDiskIsAFatalError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "There is no device that is always full.";
    for (Format format : {bmp, continuable[1], ppm, png, jpeg}) {
        format.name = "/dev/full";
        EXPECT_THAT(Fatal_Error_Of([&] { write_whole(format); }), HasSubstr("/dev/full")) << format.letter;
    }
}

TEST_F(ImageFiles, DiskThatFillsUpBeforeTheLastFlushIsAFatalError) {
    // The buffer is larger than these files, so output can wait until the end, where a failure
    // must still be noticed.
    options.buffer_size = 1 << 20;
    for (const Format& format : {continuable[1], ppm, png, jpeg}) {
        write_whole(format);
        const FileSizeLimit limit(folder.read(format.name).size() - 1);
        EXPECT_THAT(Fatal_Error_Of([&] { write_whole(format); }), HasSubstr(format.name));
    }
}

TEST_F(ImageFiles, TargaPacketsAndSamples) {
    const Colour a{1, 0, 0};
    const Colour b{0, 0, 1};
    const auto data = [&](const Format& format, const Row& row) { return write_one_row(format, row).substr(18); };
    Row row(130, a);
    row.insert(row.end(), {b, a, b, b, a});
    // A packet holds at most 128 pixels, so the 130 equal ones become 0xff for 128 and 0x81 for 2.
    // Then 1 announces two single pixels, 0x81 a pair and 0 the last pixel. Colours are stored as
    // blue, green, red.
    EXPECT_EQ(data(continuable[2], row),
              Bytes({0xff, 0, 0, 255, 0x81, 0, 0, 255, 1, 255, 0, 0, 0, 0, 255, 0x81, 255, 0, 0, 0, 0, 0, 255}));
    // Values are clamped and then truncated: 0.5 gives 127, 2 gives 255 and -1 gives 0. A transmit
    // of 0.25 gives an alpha of 0.75 * 255, cut to 191.
    EXPECT_EQ(data({"alpha.tga", IMG_TGA, 't', 8, true}, {{0.5, 2, -1, 0, 0.25}}), Bytes({0, 255, 127, 191}));
    // Grey of 16 bits has its high byte in red and its low byte in green, so 0.5, or 0x7fff, is
    // stored as 0, 255, 127. No alpha byte follows, although alpha is on.
    EXPECT_EQ(data({"grey.tga", IMG_TGA, 't', 8, true, true}, {{1, 1, 1}, {0.5, 0.5, 0.5}}),
              Bytes({0, 255, 255, 0, 255, 127}));
}

TEST_F(ImageFiles, PngRecordsDepthGammaAndOffset) {
    const auto chunk = [](const std::string& file, const std::string& type) {
        const std::size_t at = file.find(type);
        // The length stands in the four bytes before the type. Its last byte is enough for data
        // below 256 bytes, and the cast keeps values from 128 on from turning negative.
        return at == std::string::npos ? "none" : file.substr(at + 4, static_cast<std::uint8_t>(file[at - 1]));
    };
    options.window.first_column = 3;
    const std::string file = write_one_row({"shallow.png", IMG_PNG, 'n', 5, true}, {{1, 1, 1}});
    EXPECT_EQ(chunk(file, "sBIT"), Bytes({5, 5, 5, 5}));
    EXPECT_EQ(chunk(file, "gAMA"), Bytes({0, 0, 0xb1, 0x8f}));  // 1 / 2.2
    EXPECT_EQ(chunk(file, "oFFs"), Bytes({0, 0, 0, 3, 0, 0, 0, 0, 0}));

    options.window.first_column = 0;
    options.create_histogram = true;
    const std::string flat = write_one_row({"grey.png", IMG_PNG, 'n', 8, false, true}, {{1, 1, 1}});
    EXPECT_EQ(chunk(flat, "sBIT"), Bytes({16}));
    EXPECT_EQ(chunk(flat, "gAMA"), Bytes({0, 1, 0x86, 0xa0}));
    EXPECT_EQ(chunk(flat, "oFFs"), "none");
}

TEST_F(ImageFiles, JpegQualityScalesTheFirstQuantisationStep) {
    // The library's table starts at 16, for quality 50.
    for (const auto& [quality, step] : {std::pair{50, 16}, {75, 8}, {100, 1}}) {
        options.jpeg_quality = quality;
        const std::string file = write_one_row(jpeg, card_row(0));
        const std::size_t table = file.find("\xff\xdb");
        ASSERT_NE(table, std::string::npos);
        // The first step follows two bytes of marker, two of length and one of table number.
        // Quality 75 halves 16 to 8, and 100 would scale it to 0, which the library raises to 1.
        EXPECT_EQ(file[table + 5], step) << quality;
    }
}

TEST_F(ImageFiles, EveryByteSurvivesBeingReadAndWrittenAgain) {
    std::string file = "P6\n256 1\n255\n";
    for (int value = 0; value < 256; ++value) file += Bytes({value, value, value});
    folder.write(ppm.name, file);
    Row row(256);
    // The reader is destroyed with this statement, before the same path is written again.
    Open_Image_File(IMG_PPM, ppm.name, 256, 1, ReadBack, 0)->Read_Line(row);
    EXPECT_EQ(write_one_row(ppm, row), file);
}

}  // namespace
}  // namespace corvel::test
