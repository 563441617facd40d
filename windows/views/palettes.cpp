/*
 * Decides between full colour and dithered 8-bit display, keeps the palette and colour table for
 * the latter, and turns packed DIBs into screen bitmaps. ChooseDisplayDepth sets the shared depth
 * and palette that the other functions read, so it has to run before pictures are made; until then
 * the depth is full colour and the palette null. A packed DIB is a header, then masks or colours,
 * then pixels, and the helpers find each part from the header alone.
 */
#include "views/palettes.h"

#include <cstdlib>
#include <cstring>
#include <span>

#include "app/application.h"

namespace corvel::gui {
namespace {

// LOGPALETTE with room for all its entries.
struct FullLogicalPalette {
    // The fields must keep the layout of LOGPALETTE, because make_palette casts this struct to it;
    // 0x300 is the version that Windows expects there.
    WORD version = 0x300;
    WORD count = 0;
    std::array<PALETTEENTRY, palette_size> entries{};
};

DisplayDepth depth = DisplayDepth::FullColour;
GdiObject<HPALETTE> render_palette;
std::array<RGBQUAD, palette_size> colour_table{};

GdiObject<HPALETTE> make_palette(const FullLogicalPalette& logical) {
    return GdiObject<HPALETTE>(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical)));
}

GdiObject<HPALETTE> CreateRenderPalette() {
    FullLogicalPalette logical{.count = palette_size};
    // The first and last system_colours entries keep what the system palette holds now; the loop
    // replaces only those between them.
    GetSystemPaletteEntries(Canvas::screen(), 0, palette_size, logical.entries.data());
    const std::array<Rgb, palette_size> colours = RenderPaletteColours();
    for (int i = 0; i < palette_size; ++i) {
        PALETTEENTRY& entry = logical.entries[i];
        entry.peFlags = 0;
        if (i >= system_colours && i < palette_size - system_colours) {
            entry = {colours[i].red, colours[i].green, colours[i].blue, PC_NOCOLLAPSE};
        }
        // Copied from the final palette entry, so that an index means the same colour in the table
        // and in the palette.
        colour_table[i] = {entry.peBlue, entry.peGreen, entry.peRed, 0};
    }
    return make_palette(logical);
}

BITMAPINFOHEADER header_of(std::string_view packed) {
    BITMAPINFOHEADER header{};
    // Too short a block leaves the header zeroed; BitmapFromPackedDIB takes a biSize of 0 as a
    // failure.
    if (packed.size() >= sizeof header) std::memcpy(&header, packed.data(), sizeof header);
    return header;
}

std::span<const RGBQUAD> colours_of(std::string_view packed) {
    const BITMAPINFOHEADER header = header_of(packed);
    // When biClrUsed is 0 the depth gives the count: 16 colours for 4 bits, 256 for 8, none for
    // 24.
    const DWORD implied = header.biBitCount >= 1 && header.biBitCount <= 8 ? 1U << header.biBitCount : 0;
    return {reinterpret_cast<const RGBQUAD*>(packed.data() + header.biSize),
            header.biClrUsed != 0 ? header.biClrUsed : implied};
}

const void* pixels_of(std::string_view packed) {
    constexpr std::size_t channel_masks = 3;
    const BITMAPINFOHEADER header = header_of(packed);
    // A plain 40-byte header is followed by three masks of four bytes, the size of an RGBQUAD, so
    // they can be counted as entries; larger headers hold the masks themselves. With 8 bits and a
    // full table the pixels start at 40 + 256 * 4 = 1064.
    const bool masks_follow = header.biCompression == BI_BITFIELDS && header.biSize == sizeof header;
    const std::span<const RGBQUAD> colours = colours_of(packed);
    return colours.data() + colours.size() + (masks_follow ? channel_masks : 0);
}

}  // namespace

void ChooseDisplayDepth() {
    depth = IsPaletteScreen() || app.settings.force_8_bit ? DisplayDepth::Dithered : DisplayDepth::FullColour;
    render_palette = depth == DisplayDepth::Dithered ? CreateRenderPalette() : nullptr;
}

DisplayDepth CurrentDisplayDepth() {
    return depth;
}

const char* DisplayDepthMessage() {
    if (depth == DisplayDepth::FullColour) return "Using 24-bit internal bitmap\n";
    return app.settings.force_8_bit ? "Using 8-bit dithered internal bitmap (menu setting)\n"
                                    : "Using 8-bit dithered internal bitmap (4 or 8-bit video mode)\n";
}

HPALETTE RenderPalette() {
    return render_palette.get();
}

const std::array<RGBQUAD, palette_size>& RenderColourTable() {
    return colour_table;
}

void FlushSystemPalette() {
    FullLogicalPalette all_black{.count = palette_size};
    // Without PC_NOCOLLAPSE the black entries would all be matched to one black already in the
    // system palette and push nothing out.
    all_black.entries.fill({0, 0, 0, PC_NOCOLLAPSE});
    const GdiObject<HPALETTE> palette = make_palette(all_black);
    Canvas::screen().realise(palette.get());
}

bool RealiseForWindow(HWND window, HPALETTE palette, UINT message, WPARAM wparam) {
    // Answering the change that the window has caused itself would go on for ever.
    if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wparam) == window) return false;
    const HDC context = GetDC(window);
    const bool changed = Canvas::borrow(context).realise(palette);
    ReleaseDC(window, context);
    if (changed) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return changed;
}

Picture BitmapFromPackedDIB(std::string_view packed, HPALETTE palette) {
    const BITMAPINFOHEADER header = header_of(packed);
    if (header.biSize == 0) return {};
    const Canvas screen = Canvas::screen();
    // CreateDIBitmap converts the pixels to the colours of this context, so the palette must be
    // realised first.
    screen.realise(palette);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(packed.data());
    GdiObject<HBITMAP> bitmap(CreateDIBitmap(screen, &header, CBM_INIT, pixels_of(packed), info, DIB_RGB_COLORS));
    // A negative height marks a DIB stored from the top down; the picture's size needs the plain
    // number of rows.
    return {nullptr, std::move(bitmap), {header.biWidth, std::abs(header.biHeight)}};
}

Picture BitmapFromDIB(std::string_view packed) {
    FullLogicalPalette logical;
    for (const RGBQUAD& colour : colours_of(packed)) {
        if (logical.count == palette_size) break;
        logical.entries[logical.count++] = {colour.rgbRed, colour.rgbGreen, colour.rgbBlue, PC_NOCOLLAPSE};
    }
    // A picture without a colour table, such as one of 24 bits, leaves the count at 0 and is
    // matched to the render palette instead.
    GdiObject<HPALETTE> palette =
        depth == DisplayDepth::Dithered && logical.count > 0 ? make_palette(logical) : nullptr;
    Picture picture = BitmapFromPackedDIB(packed, palette ? palette.get() : RenderPalette());
    picture.palette = std::move(palette);
    return picture;
}

}  // namespace corvel::gui
