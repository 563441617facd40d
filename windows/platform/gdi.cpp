/*
 * Wraps a device context so that its state is saved when the wrapper is made and restored when it
 * goes, and builds drawing strokes, fonts and screen measurements on that. The constructors save
 * the state before anything is selected; the destructor restores it first and then gives the
 * context back in the way its origin demands. A font goes from description to creation to
 * measuring, for which a short-lived screen context holds it while its metrics are read.
 */
#include "platform/gdi.h"

#include <algorithm>
#include <cstring>

namespace corvel::gui {

Canvas::Canvas(HDC context, Source source, HBITMAP bitmap)
    : context_(context), source_(source), saved_state_(SaveDC(context)) {
    if (bitmap != nullptr) SelectObject(context_, bitmap);
}

// Members are initialised in the order of their declaration, so paint_ has to stay ahead of
// context_: BeginPaint fills it, and a later initialiser would wipe what EndPaint needs.
Canvas::Canvas(HWND painted_window)
    : window_(painted_window),
      context_(BeginPaint(painted_window, &paint_)),
      source_(Source::Paint),
      saved_state_(SaveDC(context_)) {}

Canvas::~Canvas() {
    // Restoring comes first because it takes our objects out of the context, after which their
    // owners can delete them.
    RestoreDC(context_, saved_state_);
    switch (source_) {
        case Source::Screen: ReleaseDC(nullptr, context_); break;
        case Source::Memory: DeleteDC(context_); break;
        case Source::Paint: EndPaint(window_, &paint_); break;
        case Source::Borrowed: break;
    }
}

bool Canvas::realise(HPALETTE palette) const {
    if (palette == nullptr) return false;
    SelectPalette(context_, palette, FALSE);
    // The result counts the entries that were mapped anew, except that GDI_ERROR reports a
    // failure.
    const UINT changed = RealizePalette(context_);
    return changed != 0 && changed != GDI_ERROR;
}

void Canvas::fill(const RECT& area, COLORREF colour) const {
    SetDCBrushColor(context_, colour);
    FillRect(context_, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Canvas::etch(const RECT& area, COLORREF dark, COLORREF light) const {
    fill({area.left, area.top, area.right, area.top + 1}, dark);
    fill({area.left, area.top, area.left + 1, area.bottom}, dark);
    // Drawn last, the light edges win the corners at top right and bottom left. A RECT excludes
    // its right and bottom, so an area from 0, 0 to 10, 10 gets them in row 9 and column 9.
    fill({area.left, area.bottom - 1, area.right, area.bottom}, light);
    fill({area.right - 1, area.top, area.right, area.bottom}, light);
}

void Canvas::clipped_text(int x, const RECT& area, std::string_view text) const {
    SetBkMode(context_, TRANSPARENT);
    ExtTextOut(context_, x, area.top, ETO_CLIPPED, &area, text.data(), static_cast<UINT>(text.size()), nullptr);
}

void Canvas::copy(HBITMAP bitmap, Point from, Size size, Point to) const {
    BitBlt(context_, to.x, to.y, size.width, size.height, on_bitmap(bitmap), from.x, from.y, SRCCOPY);
}

LOGFONT DescribeFont(const std::string& face, int height, int weight, BYTE pitch_and_family) {
    LOGFONT description{};
    // A negative height is that of the characters; a positive one would be that of the cell,
    // internal leading included.
    description.lfHeight = -height;
    description.lfWeight = weight;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = PROOF_QUALITY;
    description.lfPitchAndFamily = pitch_and_family;
    // The description starts out zeroed, so a name cut to this length still ends in a zero.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    return description;
}

int PointsToPixels(int points) {
    constexpr int points_per_inch = 72;
    // At 96 dots per inch, 12 points make 12 * 96 / 72 = 16 pixels.
    return MulDiv(points, GetDeviceCaps(Canvas::screen(), LOGPIXELSY), points_per_inch);
}

Font MakeFont(const LOGFONT& description) {
    GdiObject<HFONT> handle(CreateFontIndirect(&description));
    if (!handle) return {};
    const Size cell = MeasureFont(handle.get());
    return {std::move(handle), cell.height, cell.width};
}

Size MeasureFont(HFONT font) {
    const Canvas screen = Canvas::screen();
    SelectObject(screen, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(screen, &metrics);
    return {std::max<int>(metrics.tmAveCharWidth, 1), std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1)};
}

std::string FontFace(HFONT font) {
    const Canvas screen = Canvas::screen();
    SelectObject(screen, font);
    std::string face(LF_FACESIZE, '\0');
    GetTextFace(screen, static_cast<int>(face.size()), face.data());
    face.resize(std::strlen(face.c_str()));
    return face;
}

Size ScreenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int ScreenBitsPerPixel() {
    const Canvas screen = Canvas::screen();
    return GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
}

}  // namespace corvel::gui
