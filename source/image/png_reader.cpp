// Reads PNG pictures. Palette files and grey files of up to eight bits keep their indices.
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/messages.h"
#include "image/picture_source.h"
#include "image/png_library.h"
#include "image/readers.h"
#include "options/render_options.h"

namespace corvel {
namespace {

// Deflate at its best, on one bit a pixel.
constexpr int best_pixels_per_byte = 8 * 1032;

// `read` keeps a fixed order, since libpng wants its transformations set after the header is read
// and before `png_read_update_info` in `read_rows`. The choices on palette, gamma and depth
// therefore have to come before the rows.
class PngReader {
public:
    PngReader(Image& image, const std::string& name)
        : image(image),
          source(name, FileKind::PNG, "Cannot open PNG file.", "Cannot read PNG image."),
          session(source.file()) {}

    void read() {
        read_header();
        const bool is_indexed = type == PNG_COLOR_TYPE_PALETTE || (type == PNG_COLOR_TYPE_GRAY && depth <= 8);
        Allocate_Image(image, static_cast<int>(png_get_image_width(png, info)),
                       static_cast<int>(png_get_image_height(png, info)),
                       is_indexed ? ImageStorage::Indexed : ImageStorage::Colour8);
        image.has_transmit = (type & PNG_COLOR_MASK_ALPHA) != 0;
        if (type == PNG_COLOR_TYPE_PALETTE) {
            take_palette();
        } else if (!is_indexed || !make_grey_palette()) {
            correct_gamma();
        }
        // Sixteen-bit grey keeps both bytes for `store_row` to choose from.
        if (depth == 16 && !is_grey()) reduce_to_bytes();
        read_rows();
        require([this] { png_read_end(png, nullptr); });
        session.report_messages();
    }

private:
    template <typename Calls>
    void require(const Calls& calls) {
        if (session.attempt(calls)) return;
        // The library's words come first, as `fail` does not return.
        session.report_messages();
        source.fail();
    }

    bool is_grey() const { return (type & PNG_COLOR_MASK_COLOR) == 0; }

    void read_header() {
        // Of the colour space only gAMA counts; the library would warn about the others, or derive a gamma from them.
        static constexpr png_byte ignored_chunks[] = "iCCP\0sRGB\0cHRM";
        require([this] {
            // Each name takes four letters and a zero, so 15 / 5 = 3 names. This has to come
            // before `png_read_info`, which meets the chunks.
            png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, ignored_chunks, sizeof ignored_chunks / 5);
            png_read_info(png, info);
        });
        type = png_get_color_type(png, info);
        depth = png_get_bit_depth(png, info);
        // At 8 bits the bound is 8256 / 8 = 1032 pixels a byte. It counts one sample a pixel, so
        // it is loose for colour files.
        source.check_size(png_get_image_width(png, info), png_get_image_height(png, info),
                          best_pixels_per_byte / depth);
    }

    void take_palette() {
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &colours, &count) == 0 || count == 0) source.fail();
        for (const png_color& colour : std::span(colours, count))
            image.palette.push_back({colour.red, colour.green, colour.blue});

        png_bytep alphas = nullptr;
        int alpha_count = 0;
        png_get_tRNS(png, info, &alphas, &alpha_count, nullptr);
        // A tRNS chunk may be shorter than the palette; entries beyond it are not touched. Without
        // one `alpha_count` stays 0.
        for (int i = 0; i < std::min(alpha_count, count); ++i) image.palette[i].transmit = 255 - alphas[i];
    }

    // Returns whether one grey is transparent. It must then keep its index, so the gamma is applied to the palette.
    bool make_grey_palette() {
        image.palette = Grey_Palette((1 << depth) - 1);
        png_color_16p clear = nullptr;
        // The clear grey is a 16-bit value in the file and may lie outside the palette; it then
        // matches no pixel and is ignored.
        if (png_get_tRNS(png, info, nullptr, nullptr, &clear) == 0 || clear->gray >= image.palette.size()) return false;
        image.palette[clear->gray].transmit = 255;
        if (const std::optional<double> gamma = file_gamma()) {
            for (PaletteEntry& entry : image.palette) {
                // A linear file (gamma 1.0) on a screen of 2.2 turns 64 into 255 * (64 / 255)^(1 /
                // 2.2), about 136.
                const double corrected = std::pow(entry.red / 255.0, 1.0 / (*gamma * screen_gamma()));
                entry.red = entry.green = entry.blue = static_cast<std::uint16_t>(std::lround(255.0 * corrected));
            }
        }
        return true;
    }

    static double screen_gamma() { return double{options.display_gamma} * options.gamma_exponent; }

    // Only if it is to be applied.
    std::optional<double> file_gamma() const {
        double gamma = 0.0;
        const bool applies = image.flags.has(IMG_GAMMA) && png_get_gAMA(png, info, &gamma) != 0;
        // The product must be positive, as `make_grey_palette` divides by it.
        return applies && gamma * screen_gamma() > 0.0 ? std::optional(gamma) : std::nullopt;
    }

    void correct_gamma() {
        if (const std::optional<double> gamma = file_gamma())
            require([&] { png_set_gamma(png, screen_gamma(), *gamma); });
    }

    void reduce_to_bytes() {
        if (options.verbose) Report_Warning(0, "Converting PNG image map to 8 bits/sample from higher bit depth.");
        require([this] { png_set_strip_16(png); });
        // `store_row` derives its byte offsets from `depth`, so this has to follow the change.
        depth = 8;
    }

    // An interlaced picture is complete only in its last pass, so all of its rows have to be held.
    void read_rows() {
        int passes = 1;
        require([&] {
            // Packing spreads samples of fewer than 8 bits to a byte each, which `store_row` needs
            // to copy indices. The row size below is valid once the info has been updated with the
            // transformations.
            png_set_packing(png);
            passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
        });
        const std::size_t row_size = png_get_rowbytes(png, info);
        // With a step of 0 every row lands in the same single-row buffer.
        const std::size_t row_step = passes > 1 ? row_size : 0;
        Array<std::uint8_t> rows(row_step * (image.height - 1) + row_size);
        for (int pass = 1; pass <= passes; ++pass) {
            for (int y = 0; y < image.height; ++y) {
                std::uint8_t* row = rows.data() + row_step * y;
                // For an interlaced picture the same row memory must come back in each pass, since
                // libpng adds the new pixels to those already there.
                require([&] { png_read_row(png, row, nullptr); });
                if (pass == passes) store_row(row, y);
            }
        }
    }

    void store_row(const std::uint8_t* bytes, int y) {
        if (image.storage == ImageStorage::Indexed) {
            std::copy_n(bytes, image.width, Index_Row(image, y).begin());
            return;
        }
        const int sample_size = depth / 8;
        const int colour_size = (is_grey() ? 1 : 3) * sample_size;
        // Kept 16-bit grey goes with its high byte into red, its low byte into green and 0 into
        // blue; otherwise the high byte alone gives the grey.
        const bool keeps_low_byte = depth == 16 && image.flags.has(IMG_KEEP16);
        for (Pixel8& pixel : Colour_Row(image, y)) {
            const int alpha = image.has_transmit ? bytes[colour_size] : 255;
            if (!is_grey()) {
                pixel = Make_Pixel(bytes[0], bytes[1], bytes[2], alpha);
            } else {
                pixel = keeps_low_byte ? Make_Pixel(bytes[0], bytes[1], 0, alpha)
                                       : Make_Pixel(bytes[0], bytes[0], bytes[0], alpha);
            }
            bytes += colour_size + (image.has_transmit ? sample_size : 0);
        }
    }

    Image& image;
    // These members depend on their order: the session reads from the source's stream, and the two
    // pointers are copied from the session.
    PictureSource source;
    PngSession session;
    png_structp png = session.png;
    png_infop info = session.info;
    int type = 0;
    int depth = 0;
};

}  // namespace

void Load_PNG_Image(Image& image, const std::string& name) {
    PngReader(image, name).read();
}

}  // namespace corvel
