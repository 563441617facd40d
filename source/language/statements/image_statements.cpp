/*
 * Turns an image file or a user function into an Image and reads the block around it for image
 * maps, bump maps and image patterns. Parse_Image_File_Spec produces the picture; the items that
 * follow change how it is placed and which value is taken from it. The three statements share
 * read_image_block and pass in a function for the one kind of item that just they allow. Item
 * readers return false without consuming the word, so that the next reader can try it.
 */
#include "language/statements/image_statements.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/cooperate.h"
#include "base/experimental.h"
#include "image/readers.h"
#include "language/functions.h"
#include "language/parsing.h"
#include "math/numeric.h"
#include "render/output_file.h"

namespace corvel {
namespace {

struct FormatKeyword {
    TokenId word;
    ImageFileType type;
};

constexpr FormatKeyword format_keywords[] = {
    {TokenId::Gif, IMG_GIF},   {TokenId::Pot, IMG_POT},   {TokenId::Iff, IMG_IFF}, {TokenId::Tga, IMG_TGA},
    {TokenId::Sys, IMG_SYS},   {TokenId::Ppm, IMG_PPM},   {TokenId::Pgm, IMG_PGM}, {TokenId::Png, IMG_PNG},
    {TokenId::Jpeg, IMG_JPEG}, {TokenId::Tiff, IMG_TIFF},
};

void skip_old_style_values() {
    // Peek_Token leaves the token in current_token, which the second test uses. A token that
    // starts a colour ends the skipping even if it could start an expression.
    while (Starts_Expression(Peek_Token().id) && !Starts_Colour(current_token.id)) {
        Report_Warning(150, "Old style orientation vector or map type not supported. Ignoring value.");
        Read_Vector();
    }
}

// A file name without a format before it is of the format being written.
ImageFileType read_format() {
    constexpr Flags<ImageFileType> implied_formats{IMG_GIF, IMG_SYS, IMG_IFF, IMG_TGA, IMG_PPM, IMG_PNG, IMG_JPEG};
    // A string here is already the file name, and it is left unread for read_image_file.
    if (Starts_String(Peek_Token().id)) {
        if (!implied_formats.has_any(Output_Format())) {
            Report_Error("Default image type not supported for current output type");
        }
        return Output_Format();
    }
    const auto* keyword = std::ranges::find(format_keywords, Next_Word(), &FormatKeyword::word);
    if (keyword == std::end(format_keywords)) Report_Expected_Text("map file spec");
    return keyword->type;
}

void read_image_file(Image& image) {
    const ImageFileType type = read_format();
    if (type == IMG_TIFF) Note_Experimental(Experimental::TIFF);
    Load_Image(image, type, Read_C_String());
    // At this point the flags hold the formats the calling statement allows, stored there by
    // Parse_Image_File_Spec.
    if (!image.flags.has(type)) Report_Error("File type not supported here.");
}

// Values outside 0..1 wrap round.
std::uint16_t to_sample(double value) {
    // 1.0 gives 65535, while 2.0 gives 131070, whose low sixteen bits are 65534.
    return static_cast<std::uint16_t>(Wrap_To_Int32(value * 65535.0));
}

// The function's argument reaches 1 in the last pixel that is mapped, which is the last but one.
double function_argument(int pixel, float cell_size) {
    // An image 5 pixels wide has a cell size of 4, so its pixels get 0, 1/3, 2/3, 1 and 4/3. Sizes
    // of 1 or less give 0, which avoids a division by zero.
    return cell_size > 1.0f ? pixel / (cell_size - 1.0) : 0.0;
}

void sample_function(Image& image, const FunctionID& function) {
    for (int y = 0; y < image.height; ++y) {
        Check_User_Abort();
        const double v = function_argument(y, image.cell_height);
        for (int x = 0; x < image.width; ++x) {
            const double u = function_argument(x, image.cell_width);
            if (image.storage == ImageStorage::Grey16) {
                image.grey16[image.position(x, y)] = to_sample(Run_Function(function, u, v, 0.0));
            } else {
                // The function yields five values, but the pixel keeps four: filter is dropped.
                const auto [red, green, blue, filter, transmit] = Call_Function(function, std::array{u, v, 0.0});
                image.colour16[image.position(x, y)] = {to_sample(red), to_sample(green), to_sample(blue),
                                                        to_sample(transmit)};
            }
        }
    }
}

void read_function_image(Image& image) {
    const double width = Read_Float();
    Skip_Optional_Comma();
    const double height = Read_Float();
    if (Peek_Word() != TokenId::LeftBrace) Report_Found_Instead("Missing { after", "expression");
    const FunctionID function = Read_Declared_Function("");

    const int results = Function_Signature(function).return_size;
    // A function with the full set of results makes a colour image, and one with a return size of
    // 0 makes a grey image through Run_Function. Other sizes are rejected.
    const bool coloured = results == max_function_results;
    if (results != 0 && !coloured) Report_Error("Unsupported function type in function image.");
    // Saturating first means that an enormous width still reaches the size check as a large
    // integer and does not overflow in the conversion.
    const int columns = Saturate_To_Int(width), rows = Saturate_To_Int(height);
    if (!Is_Reasonable_Image_Size(columns, rows))
        Report_Error("Illegal size of function image: %g by %g.", width, height);

    Allocate_Image(image, columns, rows, coloured ? ImageStorage::Colour16 : ImageStorage::Grey16);
    image.file_type = IMG_TGA;
    image.has_transmit = coloured;
    // One less than the size in pixels, and set before sampling because sample_function derives
    // its arguments from it.
    image.cell_width = width - 1.0;
    image.cell_height = height - 1.0;
    sample_function(image, function);
}

void read_offset(Image& image) {
    const UVVector offset = Read_UV_Vector();
    // The offset is given as a fraction of the image and stored in pixels with its sign reversed:
    // 0.25 on an image 400 wide becomes -100.
    image.offset_u = -offset.u * image.width;
    image.offset_v = -offset.v * image.height;
}

void read_repeat(Image& image) {
    const UVVector repeat = Read_UV_Vector();
    // The negated comparison also rejects a NaN.
    if (!(repeat.u > 0.0 && repeat.v > 0.0)) Report_Error("Zero or Negative Image Repeat Vector.");
    // The cell is the stretch that one copy covers: 0.5 on an image 400 wide gives 200. A function
    // image has been sampled by now, so this changes its placement but not its pixels.
    image.cell_width = repeat.u * image.width;
    image.cell_height = repeat.v * image.height;
}

bool read_placement_or_source(Image& image) {
    switch (Next_Word()) {
        case TokenId::UseColour: image.value_source = ImageValueSource::Colour; return true;
        case TokenId::UseIndex: image.value_source = ImageValueSource::Index; return true;
        default: Push_Back_Token(); return Parse_Image_Placement(image);
    }
}

// `filter` and `transmit` differ only in where their values go.
struct TransparencyChannel {
    const char* keyword;
    const char* capitals;
    // Member pointers let read_transparency write to either channel with the same code.
    double Image::*all;
    std::uint16_t PaletteEntry::*entry;
};

constexpr TransparencyChannel filter_channel{"filter", "FILTER", &Image::filter_all, &PaletteEntry::filter};
constexpr TransparencyChannel transmit_channel{"transmit", "TRANSMIT", &Image::transmit_all, &PaletteEntry::transmit};

std::uint16_t to_palette_value(double amount) {
    // An amount of 1 becomes 255. Larger amounts are not cut off there but at 0xffff, so 2 becomes
    // 510; negative ones become 0.
    return static_cast<std::uint16_t>(std::clamp(Saturate_To_Int(amount * 255.0), 0, 0xffff));
}

void read_transparency(Image& image, const TransparencyChannel& channel) {
    // Sets the amount for the image as a whole and copies it into each palette entry. An image
    // without a palette is fine here, whereas the indexed form below needs one.
    if (Accept(TokenId::All)) {
        const double amount = Read_Float();
        image.*channel.all = amount;
        for (PaletteEntry& entry : image.palette) entry.*channel.entry = to_palette_value(amount);
        return;
    }
    // The small addition lifts an index that was computed slightly too low, such as 2.995, past
    // the whole number it stands for.
    const int index = Saturate_To_Int(Read_Float() + 0.01);
    if (image.palette.empty()) Report_Keyword_Not_With(channel.keyword, "non color-mapped image");
    if (index < 0 || index >= std::ssize(image.palette)) {
        Report_Error("%s color register value out of range.", channel.capitals);
    }
    Skip_Optional_Comma();
    // Replaces the value of one entry, so an indexed item after `all` refines it, while `all`
    // after an indexed item overwrites it.
    image.palette[index].*channel.entry = to_palette_value(Read_Float());
}

bool accept_transparency(Image& image) {
    // Looks without consuming, so other items stay readable. Once a colour keyword is seen, a word
    // other than the two below is an error.
    if (Peek_Token().id != TokenId::ColourKeyword) return false;
    switch (Next_Word()) {
        case TokenId::Filter: read_transparency(image, filter_channel); return true;
        case TokenId::Transmit: read_transparency(image, transmit_channel); return true;
        default: Report_Expected_Text("filter or transmit");
    }
}

// The block that the three statements have in common; `accept_own_item` takes what only one of them allows.
template <typename AcceptOwnItem>
void read_image_block(TPattern& pattern, AcceptOwnItem accept_own_item) {
    Expect_Open_Brace();
    const Shared<Image> image = Parse_Image_File_Spec(image_map_formats);
    // Set before the items are read, so that `use_index` or `use_alpha` can still change it.
    image->value_source = ImageValueSource::Colour;
    while (read_placement_or_source(*image) || accept_own_item(*image)) continue;
    Expect_Close_Brace();
    // The pattern receives the image after the closing brace, when its items are complete.
    pattern.values = image;
    pattern.frequency = 0.0f;
}

}  // namespace

Shared<Image> Parse_Image_File_Spec(Flags<ImageFileType> allowed) {
    Shared<Image> image = Make_Shared<Image>("image file");
    // Has to precede the reading, because read_image_file checks the format it finds against these
    // flags.
    image->flags = allowed;
    // Old values stand between the opening brace and the file, so they are skipped before the
    // source is examined.
    if (allowed.has(IMG_OLD_STYLE)) skip_old_style_values();
    if (Accept(TokenId::Function)) {
        read_function_image(*image);
    } else {
        read_image_file(*image);
    }
    return image;
}

// Reads at most one item, so callers loop on it. On false the word has been pushed back and the
// image is unchanged.
bool Parse_Image_Placement(Image& image) {
    switch (Next_Word()) {
        case TokenId::Interpolate: image.interpolation = static_cast<ImageInterpolation>(Read_Int()); break;
        case TokenId::MapType: image.mapping = static_cast<ImageMapping>(Read_Int()); break;
        case TokenId::Once: image.once = true; break;
        case TokenId::Offset: read_offset(image); break;
        case TokenId::Repeat: read_repeat(image); break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

void Parse_Image_Map_Body(Pigment& pigment) {
    read_image_block(pigment, accept_transparency);
}

void Parse_Bump_Map_Body(TNormal& normal) {
    // Captures the normal because the bump size belongs to it and not to the image.
    read_image_block(normal, [&](Image&) {
        if (!Accept(TokenId::BumpSize)) return false;
        normal.amount = Read_Float();
        return true;
    });
}

void Parse_Image_Pattern_Body(TPattern& pattern) {
    read_image_block(pattern, [](Image& image) {
        if (!Accept(TokenId::UseAlpha)) return false;
        // Uses the same field as `use_color` and `use_index`, so whichever of them is written last
        // decides.
        image.value_source = ImageValueSource::Alpha;
        return true;
    });
}

}  // namespace corvel
