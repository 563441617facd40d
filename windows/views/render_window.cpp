/*
 * Keeps the display's bitmap on screen in a window of its own and turns a drag of the mouse into a
 * region for OfferRegion. CreateDisplay readies the bitmap and window for a frame,
 * RefreshRenderWindow invalidates the rows that have changed, and paint stretches the bitmap into
 * place. The window's state lives in view and the picture in display, so the window can be closed
 * and made again from the same picture. Painting, invalidation and the mouse take their geometry
 * from picture_view and so agree on where a pixel lies.
 */
#include "views/render_window.h"

#include <algorithm>
#include <optional>

#include "app/application.h"
#include "app/commands.h"
#include "app/help.h"
#include "base/messages.h"
#include "platform/files.h"
#include "platform/window_tools.h"
#include "plugins/editor.h"
#include "rendering/display.h"
#include "rendering/regions.h"
#include "rendering/render_control.h"
#include "rendering/render_state.h"
#include "resources/resource.h"
#include "views/menus.h"
#include "views/palettes.h"
#include "views/toolbar.h"
#include "views/window_classes.h"

namespace corvel::gui {
namespace {

// Destroys the window without setting closed_by_user, unlike WM_CLOSE, so the next CreateDisplay
// makes it again.
constexpr UINT MSG_DESTROY_RENDER_WINDOW = 2059;
constexpr DWORD window_style = WS_OVERLAPPEDWINDOW;
// Screen space a new window leaves free in total, not on each side: on a 1024 by 768 screen it is
// at most 960 by 720.
constexpr Size screen_margin{64, 48};

// Both corners are pixels of the picture.
struct Drag {
    Point anchor;
    Point pointer;
    RegionUse use;
};

struct View {
    HWND window = nullptr;
    Point scroll;
    std::optional<Drag> drag;
    // Set after the window has gone, and kept from frame to frame, so that CreateDisplay does not
    // bring back what the user has closed. Assigning a fresh View clears it.
    bool closed_by_user = false;
};

View view;

// BITMAPINFO with room for a whole colour table.
struct FullBitmapInfo {
    // The colour table has to follow the header directly, as in BITMAPINFO, because paint_picture
    // passes this struct to GDI as one.
    BITMAPINFOHEADER header;
    std::array<RGBQUAD, palette_size> colours;
};

Size picture_size() {
    return display.bitmap ? display.bitmap->size() : Size{};
}

// The outer size at which the whole picture shows.
Size full_size() {
    // AdjustWindowRect adds the borders and the caption but no scroll bars; page_size relies on
    // that when it works out the frame.
    RECT frame{0, 0, picture_size().width, picture_size().height};
    AdjustWindowRect(&frame, window_style, FALSE);
    return SizeOf(frame);
}

PictureView picture_view(HWND window) {
    return IsZoomed(window) ? FitPicture(picture_size(), SizeOf(ClientRect(window)))
                            : ScrolledPicture(picture_size(), view.scroll);
}

// The part of the window that shows the pixels from one corner to the other.
RECT area_of_pixels(const PictureView& shown, Point first, Point last) {
    // The corners may come in either order. The last pixel belongs to the area while a RECT ends
    // before its right and bottom edges, hence the + 1: with a picture 640 wide shown 320 wide,
    // pixels 10 to 19 cover 5 to 10, counted from the origin.
    const auto across = [&](int x) { return shown.origin.x + MulDiv(x, shown.shown.width, shown.picture.width); };
    const auto down = [&](int y) { return shown.origin.y + MulDiv(y, shown.shown.height, shown.picture.height); };
    return {across(std::min(first.x, last.x)), down(std::min(first.y, last.y)), across(std::max(first.x, last.x) + 1),
            down(std::max(first.y, last.y) + 1)};
}

bool paint_picture(const Canvas& canvas, const RECT& area, const DisplayBitmap& bitmap) {
    FullBitmapInfo info{{}, RenderColourTable()};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = bitmap.size().width;
    // A positive height tells GDI that the rows are stored from the bottom up.
    info.header.biHeight = bitmap.size().height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitmap.depth());
    // When the picture shrinks, this mode drops surplus pixels, where the default one would merge
    // them with a bitwise AND and darken or garble the colours.
    SetStretchBltMode(canvas, COLORONCOLOR);
    const int rows = StretchDIBits(canvas, area.left, area.top, SizeOf(area).width, SizeOf(area).height, 0, 0,
                                   bitmap.size().width, bitmap.size().height, bitmap.bytes().data(),
                                   reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    // Zero rows mean failure only if some of the area can be seen. With the picture wholly clipped
    // away there was nothing to draw, and paint must not apologise.
    return rows != 0 || !RectVisible(canvas, &area);
}

void paint_apology(const Canvas& canvas, const RECT& client) {
    const Picture notice = BitmapFromPackedDIB(ResourceBytes(IDB_CANNOT_DISPLAY, RT_BITMAP), RenderPalette());
    canvas.fill(client, RGB(255, 255, 255));
    canvas.copy(notice.bitmap.get(), {}, notice.size,
                {(client.right - notice.size.width) / 2, (client.bottom - notice.size.height) / 2});
}

// Draws over the picture just painted. XOR with 192 turns a channel of 0 into 192 and one of 255
// into 63, so the frame shows on black and on white alike; the null brush leaves the inside
// untouched.
void paint_rubber_band(HDC context, const RECT& area) {
    const GdiObject<HPEN> pen(CreatePen(PS_DOT, 1, RGB(192, 192, 192)));
    const Canvas canvas = Canvas::borrow(context);
    SelectObject(canvas, pen.get());
    SelectObject(canvas, GetStockObject(NULL_BRUSH));
    SetROP2(canvas, R2_XORPEN);
    SetBkMode(canvas, TRANSPARENT);
    Rectangle(canvas, area.left, area.top, area.right, area.bottom);
}

void paint(HWND window) {
    const Canvas canvas(window);
    if (!display.bitmap || IsIconic(window)) return;
    const PictureView shown = picture_view(window);
    const RECT area = area_of_pixels(shown, {}, {shown.picture.width - 1, shown.picture.height - 1});
    canvas.realise(RenderPalette());
    if (!paint_picture(canvas, area, *display.bitmap)) return paint_apology(canvas, ClientRect(window));
    if (view.drag) paint_rubber_band(canvas, area_of_pixels(shown, view.drag->anchor, view.drag->pointer));
    // Must come after the picture and the rubber band. With their area cut out of the clip region,
    // the black fill reaches only the surroundings and the picture does not flicker.
    ExcludeClipRect(canvas, area.left, area.top, area.right, area.bottom);
    canvas.fill(ClientRect(window), RGB(0, 0, 0));
}

// What is left of the window for the picture once the scroll bars it needs have taken their room.
Size page_size(HWND window) {
    const Size picture = picture_size();
    // A page as large as the picture leaves scroll_to no range, so maximising also puts the scroll
    // position back to 0,0.
    if (IsZoomed(window)) return picture;
    // Measured from the outer size, since the client area already lacks the room of any bars now
    // showing and the answer would then depend on the previous one.
    const Size outer = SizeOf(WindowRect(window));
    const Size bare{outer.width - (full_size().width - picture.width),
                    outer.height - (full_size().height - picture.height)};
    // Without this an exact fit would fail: a picture of 640 by 480 in just that room would be
    // compared with the room less two bars and be given both.
    if (bare.width >= picture.width && bare.height >= picture.height) return bare;
    const Size barred{bare.width - GetSystemMetrics(SM_CXVSCROLL), bare.height - GetSystemMetrics(SM_CYHSCROLL)};
    // Each bar can make the other necessary. With bars 17 thick, a 640 by 480 picture in 640 by
    // 400 needs the vertical one, which leaves 623 columns, so the horizontal one comes too and
    // the page is 623 by 383. In 700 by 400 the vertical one suffices: 683 by 400.
    return {bare.height < picture.height || barred.height < picture.height ? barred.width : bare.width,
            bare.width < picture.width || barred.width < picture.width ? barred.height : bare.height};
}

void scroll_to(HWND window, Point target) {
    const Size picture = picture_size();
    const Size page = page_size(window);
    // A 640-wide picture on a 400-wide page scrolls from 0 to 240. The inner max keeps the upper
    // bound from falling below 0 when the page is the larger, as std::clamp requires.
    view.scroll = {std::clamp(target.x, 0, std::max(picture.width - page.width, 0)),
                   std::clamp(target.y, 0, std::max(picture.height - page.height, 0))};
    SetScrollBar(window, SB_HORZ, picture.width, page.width, view.scroll.x);
    SetScrollBar(window, SB_VERT, picture.height, page.height, view.scroll.y);
    InvalidateIfWindow(window);
}

// No region can be chosen during a render; the flash and the beep say so. Nor can one be dragged
// in a picture less than two pixels wide or high.
void start_drag(HWND window, Point at, bool with_shift) {
    if (IsRendering()) {
        FlashWindow(window, TRUE);
        MessageBeep(MB_OK);
    } else if (picture_size().width >= 2 && picture_size().height >= 2) {
        const Point pixel = picture_view(window).pixel_at(at);
        view.drag = Drag{pixel, pixel, with_shift ? RegionUse::AppendToCommandLine : RegionUse::RenderNow};
        // With the capture, moves and the button's release arrive even from outside the window,
        // and its loss ends the drag through WM_CAPTURECHANGED.
        SetCapture(window);
    }
}

void follow_pointer(HWND window, Point at) {
    const Point pixel = picture_view(window).pixel_at(at);
    if (view.drag) {
        const Point anchor = view.drag->anchor;
        view.drag->pointer = pixel;
        SetWindowText(window, String_Printf("%d,%d - %d,%d", anchor.x, anchor.y, pixel.x, pixel.y).c_str());
        // The whole window is repainted, which also wipes out the rubber band at its former place.
        InvalidateIfWindow(window);
    } else if (!IsRendering()) {
        SetWindowText(window, String_Printf("%d,%d", pixel.x, pixel.y).c_str());
    }
}

void finish_drag(HWND window, Point at) {
    if (!view.drag) return;
    // Copied first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns, and its
    // handler resets view.drag.
    const Drag drag = *view.drag;
    SetWindowText(window, "Render Window");
    ReleaseCapture();
    OfferRegion(drag.anchor, picture_view(window).pixel_at(at), drag.use);
}

void remember_position(HWND window) {
    // A new window has only been pushed aside to fit the screen; that is not the user's choice.
    if (!IsWindowVisible(window) || IsIconic(window) || IsZoomed(window)) return;
    app.settings.render_window_x = WindowRect(window).left;
    app.settings.render_window_y = WindowRect(window).top;
}

bool follows_main_window() {
    return app.settings.keep_above_main || app.settings.hide_with_main;
}

void show_new_window() {
    // The new window stays hidden while the main window is out of sight;
    // RestoreRenderWindowWithMain can show it later.
    if (IsIconic(app.main_window) || !IsWindowVisible(app.main_window)) return;
    const bool activate =
        app.settings.focus_on_creation || (app.settings.keep_above_main && GetForegroundWindow() == app.main_window);
    // An owned window is placed among the others by its owner.
    const UINT order = app.settings.keep_above_main ? SWP_NOZORDER : 0;
    // Unless the order is left alone, this puts the window directly behind the main window.
    SetWindowPos(view.window, app.main_window, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | order | (activate ? 0 : SWP_NOACTIVATE));
}

void destroy_window() {
    if (view.window != nullptr) DestroyWindow(view.window);
}

bool CreateRenderWindow() {
    destroy_window();
    view = View{};
    const Size screen = ScreenSize();
    const Size size{std::min(full_size().width, screen.width - screen_margin.width),
                    std::min(full_size().height, screen.height - screen_margin.height)};
    // The size was held below the screen's by the margin, so the upper bound cannot be negative: a
    // window 800 wide on a screen of 1024 gets an x from 0 to 224.
    const int x = std::clamp(app.settings.render_window_x, 0, screen.width - size.width);
    const int y = std::clamp(app.settings.render_window_y, 0, screen.height - size.height);
    const HWND owner = app.settings.keep_above_main ? app.main_window.load() : nullptr;
    view.window = CreateWindow(render_window_class, "CORVEL", window_style, x, y, size.width, size.height, owner,
                               nullptr, app.instance, nullptr);
    if (view.window == nullptr) return false;
    scroll_to(view.window, {});
    show_new_window();
    UpdateRenderWindowCommands();
    return true;
}

std::string display_failed(const char* text) {
    DiscardDisplay();
    return text;
}

}  // namespace

HWND RenderWindowHandle() {
    return view.window;
}

std::optional<std::string> CreateDisplay() {
    // Only a later frame of the same size may reuse the window. Its bitmap is reused as well if
    // preserve_bitmap is set; otherwise a new one is made for the same window.
    const bool like_last_frame = !render.first_frame && display.bitmap && picture_size() == display.size;
    if (!like_last_frame) destroy_window();
    if (!(like_last_frame && app.settings.preserve_bitmap) && !CreateDisplayBitmap(CurrentDisplayDepth())) {
        return display_failed("Failed to allocate display bitmap");
    }
    if (view.window == nullptr && !view.closed_by_user && !CreateRenderWindow()) {
        return display_failed("Failed to create display window");
    }
    InvalidateIfWindow(view.window);
    UpdateRenderWindowCommands();
    return std::nullopt;
}

void DiscardDisplay() {
    destroy_window();
    view = View{};
    display.bitmap.reset();
    // The WM_DESTROY handler has already updated the commands, but with the bitmap still there;
    // this second call turns Redisplay off.
    UpdateRenderWindowCommands();
}

void CloseRenderWindow() {
    if (view.window == nullptr) return;
    // Done before the window is destroyed, while it can still be recognised as the foreground
    // window.
    if (app.settings.keep_above_main && GetForegroundWindow() == view.window) SetForegroundWindow(app.main_window);
    destroy_window();
    view.closed_by_user = true;
}

void RedisplayRenderWindow() {
    if (view.window == nullptr && display.bitmap) CreateRenderWindow();
}

void UpdateRenderWindowCommands() {
    const bool open = view.window != nullptr;
    EnableCommand(CMD_REDISPLAY, !open && display.bitmap);
    EnableCommand(CMD_CLOSE_RENDER_WINDOW, open);
    ShowOneToolbarButton(open, CMD_CLOSE_RENDER_WINDOW, CMD_REDISPLAY);
}

// CreateRenderWindow chooses the owner, so the window is made anew; its scroll position is lost,
// but its place comes back from the settings. With the main window in front first, a window kept
// above it is activated.
void ChangeRenderWindowOwner() {
    if (view.window == nullptr) return;
    ShowWindow(view.window, SW_HIDE);
    SetForegroundWindow(app.main_window);
    CreateRenderWindow();
}

void HideRenderWindowWithMain() {
    if (view.window != nullptr && follows_main_window()) ShowWindow(view.window, SW_HIDE);
}

void RestoreRenderWindowWithMain() {
    if (view.window == nullptr || IsWindowVisible(view.window)) return;
    ShowWindow(view.window, app.settings.focus_on_creation ? SW_SHOW : SW_SHOWNA);
}

void RefreshRenderWindow() {
    const std::optional<RowSpan> rows = TakeChangedRows();
    if (!rows || view.window == nullptr) return;
    RECT area = area_of_pixels(picture_view(view.window), {0, rows->first}, {picture_size().width - 1, rows->last});
    InflateRect(&area, 0, 1);  // stretching rounds in its own way
    InvalidateIfWindow(view.window, &area);
}

LRESULT CALLBACK RenderWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: paint(window); break;
        case WM_MOVE: remember_position(window); break;
        case WM_SIZE:
            // Minimising changes nothing worth keeping, and restoring sends WM_SIZE again.
            if (wparam != SIZE_MINIMIZED) scroll_to(window, view.scroll);
            break;
        case WM_SIZING: LimitSizing(*reinterpret_cast<RECT*>(lparam), wparam, full_size()); return TRUE;
        case WM_HSCROLL: scroll_to(window, {ScrollTarget(window, SB_HORZ, LOWORD(wparam)), view.scroll.y}); break;
        case WM_VSCROLL: scroll_to(window, {view.scroll.x, ScrollTarget(window, SB_VERT, LOWORD(wparam))}); break;
        case WM_LBUTTONDOWN: start_drag(window, PointOf(lparam), (wparam & MK_SHIFT) != 0); break;
        case WM_MOUSEMOVE: follow_pointer(window, PointOf(lparam)); break;
        case WM_LBUTTONUP: finish_drag(window, PointOf(lparam)); break;
        case WM_CAPTURECHANGED:
            // Reached from finish_drag, which has its copy by then, and when another window takes
            // the capture, which abandons the drag.
            view.drag.reset();
            InvalidateIfWindow(window);
            break;
        case WM_RBUTTONDOWN: ShowContextMenu(Popup::RenderContext); break;
        case WM_KEYDOWN:
            if (wparam == VK_ESCAPE) EditSetTabFocus();
            break;
        case WM_COMMAND: return HandleMenuCommand(LOWORD(wparam), lparam);
        // Not left to DefWindowProc, which would destroy the window without closed_by_user being
        // set.
        case WM_CLOSE: CloseRenderWindow(); break;
        case MSG_DESTROY_RENDER_WINDOW: destroy_window(); break;
        case WM_DESTROY:
            // Whoever destroys the window, the handle is cleared here, and the rest of this code
            // tests it for null.
            view.window = nullptr;
            UpdateRenderWindowCommands();
            break;
        default: return DefWindowProc(window, message, wparam, lparam);
    }
    return 0;
}

}  // namespace corvel::gui
