/*
 * Collects message text from any thread in a shared ring and shows it in a scrolling child window.
 * AddMessageText stores the text under shared_text_lock, then announce_text posts one message; the
 * window answers it with a short timer, whose tick scrolls to the end and repaints. Painting first
 * copies the lines in sight under the lock and then draws from the copy, so slow drawing does not
 * hold up the threads that add text. The fonts, scroll position and button state in view have no
 * lock, so the functions that use them belong on the window's own thread.
 */
#include "views/message_window.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <new>

#include "app/application.h"
#include "app/debug_log.h"
#include "app/gui_thread.h"
#include "app/help.h"
#include "base/cooperate.h"
#include "base/text.h"
#include "platform/window_tools.h"
#include "plugins/extensions.h"
#include "rendering/render_control.h"
#include "rendering/render_state.h"
#include "views/menus.h"
#include "views/message_background.h"
#include "views/palettes.h"
#include "views/window_classes.h"

namespace corvel::gui {
namespace {

// New text is shown a moment after it arrives, so that a flood of lines costs few paints.
constexpr UINT MSG_TEXT_ARRIVED = WM_APP;
constexpr UINT_PTR update_timer = 1;
constexpr UINT update_milliseconds = 30;

constexpr int lines_per_notch = 3;
// In pixels, along either axis; a smaller movement counts as a click.
constexpr int shortest_drag = 4;
constexpr BYTE fixed_font = FIXED_PITCH | FF_MODERN;

struct KeyRow {
    WPARAM key;
    UINT message;
    WORD request;
};

constexpr KeyRow scroll_keys[] = {
    {VK_PRIOR, WM_VSCROLL, SB_PAGEUP},  {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_UP, WM_VSCROLL, SB_LINEUP},
    {VK_DOWN, WM_VSCROLL, SB_LINEDOWN}, {VK_LEFT, WM_HSCROLL, SB_PAGELEFT}, {VK_RIGHT, WM_HSCROLL, SB_PAGERIGHT},
};

MessageLineRing ring;  // under shared_text_lock
std::atomic<bool> update_due = false;
// Atomic because announce_text reads it on whichever thread adds text. It is null before creation
// and again after WM_DESTROY.
std::atomic<HWND> message_window = nullptr;

struct View {
    Font font;
    Font list_font;
    Point scroll;  // in characters and lines
    bool text_suspended = false;
    std::optional<Point> button_down_at;
};

View view;

// A copy of the lines in sight, so that they can be painted without the lock.
struct VisibleLines {
    std::vector<MessageLine> lines;
    long long lines_above = 0;  // since the text was cleared
};

VisibleLines visible_lines() {
    // One row more than fits whole, so that a line cut off by the bottom edge is drawn too: 100
    // pixels with lines of 16 give 7.
    const std::size_t room = ClientRect(message_window).bottom / view.font.line_height + 1;
    const std::scoped_lock lock(shared_text_lock);
    const std::deque<MessageLine>& all = ring.lines();
    // ClearMessages may have replaced the ring while the old scroll position still stands; the
    // limit keeps the range inside the deque.
    const std::size_t first = std::min<std::size_t>(view.scroll.y, all.size());
    const std::size_t end = std::min(first + room, all.size());
    // Also counts lines that the ring has let go, so the tiles keep moving with the text. With
    // 1000 finished, 400 held and first at 380, 980 lie above.
    return {{all.begin() + first, all.begin() + end}, static_cast<long long>(ring.finished() + first - all.size())};
}

// In characters and lines, the margin included.
Size size_of_text() {
    const std::scoped_lock lock(shared_text_lock);
    // The extra column is the left margin, which PaintMessageWindow leaves by starting the text at
    // 1 - scroll.x.
    return {static_cast<int>(ring.widest()) + 1, static_cast<int>(ring.lines().size())};
}

Size size_of_page() {
    const Size client = SizeOf(ClientRect(message_window));
    return {client.width / view.font.character_width, client.height / view.font.line_height};
}

void scroll_to(Point target) {
    const Size text = size_of_text();
    const Size page = size_of_page();
    // Callers may pass targets out of range: with 200 lines and a page of 30 the last position is
    // 170, so INT_MAX means the end and a negative target the top. Text shorter than the page
    // stays at 0.
    view.scroll = {std::clamp(target.x, 0, std::max(text.width - page.width, 0)),
                   std::clamp(target.y, 0, std::max(text.height - page.height, 0))};
    // A bar that comes or goes resizes the window and so leads here again; the page is measured afresh after it.
    SetScrollBar(message_window, SB_VERT, text.height, page.height, view.scroll.y);
    SetScrollBar(message_window, SB_HORZ, text.width, size_of_page().width, view.scroll.x);
    InvalidateIfWindow(message_window);
}

void UpdateMessageWindow() {
    // The timer would otherwise fire again every 30 milliseconds; one update is enough until more
    // text is announced.
    KillTimer(message_window, update_timer);
    // Cleared before scroll_to measures the text. A line added after this point posts a new
    // message; if the flag were cleared last, a line arriving in between could stay unseen until
    // the next one.
    update_due = false;
    scroll_to({view.scroll.x, INT_MAX});
}

void announce_text() {
    const HWND window = message_window;
    // Only the call that turns the flag from false to true posts, so 500 lines arriving before the
    // update cost one message. The window is tested first: text added before it exists must not
    // set the flag, or nothing would ever be posted.
    if (window != nullptr && !update_due.exchange(true)) PostMessage(window, MSG_TEXT_ARRIVED, 0, 0);
}

void paint_rule(const Canvas& canvas, RECT cell, MessageLineKind kind) {
    if (const std::optional<COLORREF> colour = ColourBehindRules()) canvas.fill(cell, *colour);
    // The inset decides how thick the rule is. With lines of 16 pixels, Rule gets an inset of 5
    // and a band of 6, the other kind an inset of 7 and a thin band of 2.
    const int inset = kind == MessageLineKind::Rule ? view.font.line_height / 3 : view.font.line_height / 2 - 1;
    canvas.etch({0, cell.top + inset, cell.right - view.font.character_width, cell.bottom - inset}, RGB(64, 64, 64),
                RGB(192, 192, 192));
}

void PaintMessageWindow(const Canvas& canvas, Size client) {
    const VisibleLines visible = visible_lines();
    const Font& font = view.font;
    canvas.realise(RenderPalette());
    PaintMessageBackground(canvas, client, view.scroll.x * font.character_width,
                           visible.lines_above * font.line_height);
    if (view.text_suspended) return;

    SelectObject(canvas, font.handle.get());
    SetTextColor(canvas, MessageTextColour());
    RECT cell{0, 0, client.width, font.line_height};
    for (const MessageLine& line : visible.lines) {
        if (line.is_rule()) {
            paint_rule(canvas, cell, line.kind);
        } else {
            // At scroll 0 the text starts one character in, which is the margin; at scroll 3 it
            // starts two characters left of the edge and is clipped.
            canvas.clipped_text((1 - view.scroll.x) * font.character_width, cell, line.text);
        }
        OffsetRect(&cell, 0, font.line_height);
    }
}

// Everything is composed in a bitmap and copied to the screen in one step. This goes with
// WM_ERASEBKGND returning TRUE, which keeps Windows from wiping the window before each paint.
void paint_without_flicker(HWND window) {
    const Canvas screen(window);
    const Size client = SizeOf(ClientRect(window));
    screen.realise(RenderPalette());
    const GdiObject<HBITMAP> buffer(CreateCompatibleBitmap(screen, client.width, client.height));
    PaintMessageWindow(Canvas::on_bitmap(buffer.get()), client);
    screen.copy(buffer.get(), {}, client);
}

void turn_wheel(WPARAM wparam) {
    const bool by_page = (GET_KEYSTATE_WPARAM(wparam) & (MK_CONTROL | MK_MBUTTON)) != 0;
    // Turning the wheel away from the user gives a positive delta, which must lower scroll.y: 240
    // is two notches, so six lines up, or two pages with Ctrl or the middle button held.
    const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
    scroll_to({view.scroll.x, view.scroll.y - notches * (by_page ? size_of_page().height : lines_per_notch)});
}

void release_button(HWND window, Point at) {
    // Taking the point also clears it, so a release that had no press in this window is ignored.
    const std::optional<Point> start = std::exchange(view.button_down_at, std::nullopt);
    if (!start) return;
    // The mouse is given back before the box opens, so that the box can receive it.
    ReleaseCapture();
    const RECT client = ClientRect(window);
    const bool dragged = std::abs(at.x - start->x) >= shortest_drag || std::abs(at.y - start->y) >= shortest_drag;
    if (dragged && PtInRect(&client, {at.x, at.y})) {
        ShowBox("You may use the Edit menu to copy the contents of this message pane to the clipboard",
                "Text Selection Not Supported In This Window", MB_ICONINFORMATION);
    }
}

LOGFONT describe_message_font() {
    return DescribeFont(app.settings.font_name, PointsToPixels(app.settings.font_points), app.settings.font_weight,
                        fixed_font);
}

Font make_list_font() {
    // The first face that yields a font wins. If neither does, the empty font is returned after
    // the warning, and InitMessageDisplay still succeeds.
    for (const char* face : {"Lucida Console", "Courier New"}) {
        if (Font font = MakeFont(DescribeFont(face, PointsToPixels(8), FW_NORMAL, fixed_font)); font.handle)
            return font;
    }
    WarningBox("Failed to create listbox font", "Initialize Message Display");
    return {};
}

// A render that can no longer report is ended at its next poll; ending it here would print, and so come back here.
// Outside a render the user is told once.
void report_lost_text() {
    constexpr const char* lost = "Failed to allocate memory for message string";
    static std::atomic<bool> reported = false;
    if (!IsGuiThread() && IsRendering()) {
        // The stop flag also serves as the guard against repeats: only the call that first sets it
        // shows the box, and a render already told to stop shows none.
        if (!render.stop_requested.exchange(true)) ShowBox(lost, "Fatal Error", MB_ICONSTOP);
        Request_Attention();
    } else if (!reported.exchange(true)) {
        ShowBox(lost, "Error", MB_ICONSTOP);
    }
}

// The caller must have opened the clipboard and closes it afterwards.
void put_on_clipboard(const std::string& text) {
    // The extra byte is zeroed by the allocation and ends the string, as CF_TEXT requires.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (block == nullptr) return;
    text.copy(static_cast<char*>(GlobalLock(block)), text.size());
    GlobalUnlock(block);
    EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the block, and freeing it would damage the
    // clipboard; only on failure is it still ours.
    if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
}

}  // namespace

void AddMessageText(MessageLineKind kind, std::string_view text) {
    ExtBufferMessage(kind, text);
    try {
        const std::scoped_lock lock(shared_text_lock);
        ring.add(kind, text);
    } catch (const std::bad_alloc&) {
        // The lock has already been released when the handler runs, so other threads can still add
        // text while a box is open.
        return report_lost_text();
    }
    announce_text();
}

void MessagePrintf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const std::string text = String_Vprintf(format, arguments);
    va_end(arguments);
    // The finished text goes in as an argument, so a percent sign within it is not read as a
    // format.
    DebugTrace("%s", text.c_str());
    AddMessageText(MessageLineKind::FrontEnd, text);
}

void AddRule(MessageLineKind kind) {
    AddMessageText(kind, "\n");
}

void ClearMessages() {
    {
        // The braces end the lock before MessagePrintf, which takes it again through
        // AddMessageText.
        const std::scoped_lock lock(shared_text_lock);
        ring = MessageLineRing();
    }
    MessagePrintf("Messages cleared.\n");
    // The user who asked sees it done at once.
    if (IsGuiThread() && message_window != nullptr) {
        UpdateMessageWindow();
        UpdateWindow(message_window);
    }
}

bool CreateMessageWindow(HWND parent) {
    message_window = CreateWindowEx(WS_EX_CLIENTEDGE, message_window_class, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                    0, 0, 0, 0, parent, nullptr, app.instance, nullptr);
    return message_window != nullptr;
}

bool InitMessageDisplay() {
    if (message_window == nullptr) {
        WarningBox("Message Window does not exist", "Initialize Message Display - Fatal Error");
        return false;
    }
    view.font = MakeFont(describe_message_font());
    if (!view.font.handle) {
        WarningBox("Failed to create message font", "Initialize Message Display - Fatal Error");
        return false;
    }
    view.list_font = make_list_font();
    return true;
}

HWND MessageWindow() {
    return message_window;
}

const Font& MessageFont() {
    return view.font;
}

const Font& ListFont() {
    return view.list_font;
}

void ChooseMessageFont() {
    // The dialog lists only the faces that the system has, and the settings may name another: it starts from the one
    // that the window shows.
    const std::string shown_face = FontFace(view.font.handle.get());
    LOGFONT description = DescribeFont(shown_face.empty() ? app.settings.font_name : shown_face,
                                       PointsToPixels(app.settings.font_points), app.settings.font_weight, fixed_font);
    CHOOSEFONT request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = app.main_window;
    request.lpLogFont = &description;
    request.Flags = CF_SCREENFONTS | CF_FIXEDPITCHONLY | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFont(&request)) return;

    // The new font is made before anything changes, so a failure leaves both the window and the
    // settings with the old one.
    Font font = MakeFont(description);
    if (!font.handle) {
        WarningBox("Failed to create message font", "Cannot change to selected font");
        return;
    }
    view.font = std::move(font);
    app.settings.font_name = description.lfFaceName;
    // The dialog reports tenths of a point: 120 is stored as 12.
    app.settings.font_points = request.iPointSize / 10;
    app.settings.font_weight = description.lfWeight;
    // The new character size changes how many lines and columns make a page, so the scroll bars
    // must be worked out again.
    UpdateMessageWindow();
}

void CopyPaneToClipboard() {
    // Text may still be waiting for the timer; showing it first lets the copy include the newest
    // lines. Only the lines in sight are copied, not the whole ring.
    if (update_due) UpdateMessageWindow();
    const std::string text = ClipboardText(visible_lines().lines);
    if (text.empty()) return;
    if (OpenClipboard(message_window)) {
        put_on_clipboard(text);
        CloseClipboard();
    } else {
        WarningBox("Could not open clipboard", "Error");
    }
}

bool ScrollMessagesByKey(WPARAM key) {
    const auto* row = std::ranges::find(scroll_keys, key, &KeyRow::key);
    if (row == std::end(scroll_keys)) return false;
    // Sent as a scroll bar message, so a key takes the same path through ScrollTarget and
    // scroll_to as a click on the bar.
    SendMessage(message_window, row->message, row->request, 0);
    return true;
}

void SuspendMessageText(bool suspend) {
    view.text_suspended = suspend;
    if (!suspend) InvalidateIfWindow(message_window);
}

LRESULT CALLBACK MessageWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case MSG_TEXT_ARRIVED: SetTimer(window, update_timer, update_milliseconds, nullptr); break;
        case WM_TIMER: UpdateMessageWindow(); break;
        // A new size returns to the first column and the last page.
        case WM_SIZE: scroll_to({0, INT_MAX}); break;
        case WM_PAINT: paint_without_flicker(window); break;
        case WM_ERASEBKGND: return TRUE;
        case WM_VSCROLL: scroll_to({view.scroll.x, ScrollTarget(window, SB_VERT, LOWORD(wparam))}); break;
        case WM_HSCROLL: scroll_to({ScrollTarget(window, SB_HORZ, LOWORD(wparam)), view.scroll.y}); break;
        case WM_MOUSEWHEEL: turn_wheel(wparam); break;
        case WM_KEYDOWN: PostMessage(app.main_window, message, wparam, lparam); break;
        case WM_LBUTTONDOWN:
            view.button_down_at = PointOf(lparam);
            SetCapture(window);
            break;
        case WM_LBUTTONUP: release_button(window, PointOf(lparam)); break;
        case WM_RBUTTONDOWN: ShowContextMenu(Popup::MainContext); break;
        case WM_DESTROY: message_window = nullptr; break;
        default: return DefWindowProc(window, message, wparam, lparam);
    }
    return 0;
}

}  // namespace corvel::gui
