/*
 * Shows a modal box drawn entirely from one bitmap resource, whose lower part holds the button
 * pictures. ShowAboutBox loads the bitmap, creates the popup with its owner-drawn buttons, writes
 * the version into the bitmap and then delivers messages until `about.window` is null.
 * AboutWndProc paints from that shared record and passes button presses on. Its WM_DESTROY case
 * resets the record, and that is what ends the loop.
 */
#include "views/about_box.h"

#include "app/application.h"
#include "app/gui_thread.h"
#include "app/help.h"
#include "dialogs/dialogs.h"
#include "platform/files.h"
#include "platform/window_tools.h"
#include "resources/resource.h"
#include "views/palettes.h"
#include "views/splash_window.h"
#include "views/window_classes.h"

namespace corvel::gui {
namespace {

struct ButtonRow {
    int id;
    const char* text;
    Point place;
};

// In the order of their pictures, which lie below the box's own: each at rest, then pressed.
constexpr ButtonRow buttons[] = {
    {IDC_ABOUT_READ_LICENCE, "&Read Corvel License", {18, 144}},
    {IDC_ABOUT_SAVE_LICENCE, "&Save Corvel License", {210, 144}},
    {IDC_ABOUT_PRODUCTS, "&Corvel Products", {405, 144}},
    {IDC_ABOUT_CLOSE, "Close", {213, 436}},
};
constexpr Size button_size{164, 32};
// Two pictures for each of four buttons, 32 pixels high, take up the lowest 256 rows of the
// bitmap.
constexpr int button_rows = 2 * button_size.height * static_cast<int>(std::size(buttons));

constexpr int version_centre = 381;
constexpr int version_top = 26;
constexpr int version_font_height = 10;

struct AboutBox {
    HWND window = nullptr;
    Picture picture;

    // The part that is shown, without the button pictures: a bitmap 756 pixels high would give a
    // box 500 high.
    Size size() const { return {picture.size.width, picture.size.height - button_rows}; }
};

AboutBox about;

Font make_version_font() {
    Font font = MakeFont(DescribeFont("Verdana", version_font_height, FW_NORMAL, VARIABLE_PITCH));
    return font.handle ? std::move(font)
                       : MakeFont(DescribeFont("Arial", version_font_height, FW_NORMAL, VARIABLE_PITCH));
}

// Draws into the loaded bitmap itself, so every later repaint copies the text along with the
// picture. The font is declared before the canvas and so outlives it, as a font must not be
// deleted while it is selected into a device context.
void write_version() {
    const std::string text = std::string("Version ") + settings_version;
    const Font font = make_version_font();
    const Canvas canvas = Canvas::on_bitmap(about.picture.bitmap.get());
    SelectObject(canvas, font.handle.get());
    SetTextColor(canvas, RGB(0, 0, 0));
    SetTextAlign(canvas, TA_CENTER);
    canvas.clipped_text(version_centre, {0, version_top, about.size().width, about.size().height}, text);
}

void paint(const Canvas& canvas) {
    canvas.realise(about.picture.palette.get());
    canvas.copy(about.picture.bitmap.get(), {}, about.size());
}

void paint_button(const DRAWITEMSTRUCT& item) {
    // This needs the control ids to run on in the order of the table. The fourth button, pressed,
    // gives 2 * 3 + 1 = 7, so its picture starts 224 rows below the visible part.
    const int picture = 2 * (static_cast<int>(item.CtlID) - buttons[0].id) + ((item.itemState & ODS_SELECTED) != 0);
    const Canvas canvas = Canvas::borrow(item.hDC);
    canvas.realise(about.picture.palette.get());
    canvas.copy(about.picture.bitmap.get(), {0, about.size().height + picture * button_size.height}, button_size);
}

void close_box() {
    // Enabled first, or Windows would give the focus to another program.
    EnableWindow(app.main_window, TRUE);
    SetFocus(app.main_window);
    DestroyWindow(about.window);
}

void press(int id) {
    switch (id) {
        case IDC_ABOUT_READ_LICENCE: ShowLegalStatement(about.window); break;
        case IDC_ABOUT_SAVE_LICENCE: SaveLegalText(about.window); break;
        case IDC_ABOUT_PRODUCTS: ShowHelpTopic("Corvel Accessories"); break;
        default: return close_box();
    }
    // The box itself handles Enter, Escape and Space, so it takes the focus back from the clicked
    // button, unless another window has become active meanwhile.
    if (GetActiveWindow() == about.window) SetFocus(about.window);
}

bool create_box() {
    // Created without WS_VISIBLE, so nothing shows before the version is written. WS_CLIPCHILDREN
    // keeps the background from being painted over the buttons.
    about.window = CreateWindow(about_window_class, "Binovue", WS_POPUP | WS_CLIPCHILDREN, 0, 0, about.size().width,
                                about.size().height, app.main_window, nullptr, app.instance, nullptr);
    if (about.window == nullptr) return false;
    for (const ButtonRow& row : buttons) {
        CreateWindow("Button", row.text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, row.place.x, row.place.y,
                     button_size.width, button_size.height, about.window,
                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), app.instance, nullptr);
    }
    CentreWindow(app.main_window, about.window);
    FitWindowToParent(nullptr, about.window);
    return true;
}

}  // namespace

void ShowAboutBox() {
    if (about.window != nullptr) return;
    about.picture = BitmapFromDIB(ResourceBytes(IDB_ABOUT, RT_BITMAP));
    if (!about.picture.bitmap || !create_box()) return;
    write_version();
    ShowWindow(about.window, SW_SHOW);
    SetFocus(about.window);
    EnableWindow(app.main_window, FALSE);
    DeliverMessagesWhile([] { return about.window != nullptr; }, "AboutLoop");
    // The loop can also end with the box still open; the main window must not stay disabled then.
    if (about.window != nullptr) close_box();
}

LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: AboutBoxOpened(); return 0;
        case WM_PAINT: paint(Canvas(window)); return 0;
        case WM_DRAWITEM: paint_button(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)); return TRUE;
        case WM_COMMAND: press(LOWORD(wparam)); return 0;
        case WM_KEYDOWN:
            if (wparam == VK_RETURN || wparam == VK_ESCAPE || wparam == VK_SPACE) close_box();
            return 0;
        case WM_CLOSE: close_box(); return 0;
        case WM_PALETTECHANGED:
        case WM_QUERYNEWPALETTE: return RealiseForWindow(window, about.picture.palette.get(), message, wparam);
        case WM_DESTROY:
            // Repeated here for a box that is destroyed without close_box, for example together
            // with its owner.
            EnableWindow(app.main_window, TRUE);
            about = AboutBox{};
            return 0;
        default: return DefWindowProc(window, message, wparam, lparam);
    }
}

}  // namespace corvel::gui
