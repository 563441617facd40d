// Owners for GDI objects and device contexts, and the few drawing strokes that several windows share.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "logic/picture_geometry.h"

namespace corvel::gui {

struct GdiDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiDeleter>;

// A device context that is given back as it was found, so whatever is selected into it needs no undoing. Declare it
// after the objects it selects: they cannot be deleted while it lives.
class Canvas {
public:
    // Draws on the screen, or measures it.
    static Canvas screen() { return {GetDC(nullptr), Source::Screen}; }
    // Draws into a bitmap, or copies from it.
    static Canvas on_bitmap(HBITMAP bitmap) { return {CreateCompatibleDC(nullptr), Source::Memory, bitmap}; }
    // Uses somebody else's context.
    static Canvas borrow(HDC context) { return {context, Source::Borrowed}; }
    // Answers WM_PAINT.
    explicit Canvas(HWND painted_window);

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    operator HDC() const { return context_; }

    // Does nothing without a palette. Returns whether any colour of the screen changed.
    bool realise(HPALETTE palette) const;
    void fill(const RECT& area, COLORREF colour) const;
    // A frame that is dark above and left, light below and right.
    void etch(const RECT& area, COLORREF dark, COLORREF light) const;
    void clipped_text(int x, const RECT& area, std::string_view text) const;
    void copy(HBITMAP bitmap, Point from, Size size, Point to = {}) const;

private:
    enum class Source { Screen, Memory, Borrowed, Paint };
    Canvas(HDC context, Source source, HBITMAP bitmap = nullptr);

    HWND window_ = nullptr;
    PAINTSTRUCT paint_{};
    HDC context_;
    Source source_;
    int saved_state_;
};

struct Font {
    GdiObject<HFONT> handle;  // null if it could not be made
    int line_height = 1;
    int character_width = 1;
};

// `height` is that of the characters, in pixels.
LOGFONT DescribeFont(const std::string& face, int height, int weight, BYTE pitch_and_family);
int PointsToPixels(int points);
Font MakeFont(const LOGFONT& description);
// A font's average character width and its line height.
Size MeasureFont(HFONT font);
// The face that the system chose for a font, which is another when the one asked for is missing.
std::string FontFace(HFONT font);

Size ScreenSize();
int ScreenBitsPerPixel();

inline bool IsPaletteScreen() {
    return ScreenBitsPerPixel() <= 8;
}

}  // namespace corvel::gui
