/*
 * Runs the splash picture and, for the About command, the wait before the about box.
 * ShowSplashWindow loads the picture and makes the window; a key, a click or ExpireSplashWindow
 * leads to dismiss, which queues the about box if one is pending and then closes the window. The
 * limit is compared with app.seconds, and it and the pending flag are kept in splash beyond the
 * window's life.
 */
#include "views/splash_window.h"

#include "app/application.h"
#include "app/gui_thread.h"
#include "platform/files.h"
#include "platform/window_tools.h"
#include "resources/resource.h"
#include "views/about_box.h"
#include "views/palettes.h"
#include "views/window_classes.h"

namespace corvel::gui {
namespace {

constexpr unsigned seconds_before_about_box = 5;

struct Splash {
    HWND window = nullptr;
    Picture picture;
    unsigned limit = 1;  // the second of the one-second counter at which the splash goes
    bool about_box_pending = false;
};

Splash splash;

void show_pending_about_box() {
    // A splash dismissed as the program closes leaves its box unshown.
    if (!IsQuitting()) ShowAboutBox();
    // Also when the box could not be made, so that About works again.
    splash.about_box_pending = false;
}

void paint(const Canvas& canvas) {
    canvas.realise(splash.picture.palette.get());
    canvas.copy(splash.picture.bitmap.get(), {}, splash.picture.size);
}

void dismiss() {
    // The box is handed to DeferOnGuiThread rather than opened here, as the splash still has to be
    // closed.
    if (splash.about_box_pending) DeferOnGuiThread(show_pending_about_box);
    CloseSplashWindow();
}

// Otherwise the picture would flash in the colours of the next window's palette.
void black_out(HWND window) {
    const HDC context = GetDC(window);
    Canvas::borrow(context).fill(ClientRect(window), RGB(0, 0, 0));
    ReleaseDC(window, context);
}

}  // namespace

void ShowSplashWindow() {
    if (IsSplashShown()) return RaiseSplashWindow();
    splash.picture = BitmapFromDIB(ResourceBytes(IDB_SPLASH, RT_BITMAP));
    const Size size = splash.picture.size;
    splash.window = CreateWindowEx(WS_EX_TOOLWINDOW, splash_window_class, "Binovue", WS_POPUP, 0, 0, size.width,
                                   size.height, app.main_window, nullptr, app.instance, nullptr);
    CentreWindow(nullptr, splash.window);
    ShowWindow(splash.window, SW_SHOWNA);
    RaiseSplashWindow();
}

bool IsSplashShown() {
    return splash.window != nullptr;
}

void RaiseSplashWindow() {
    if (!IsSplashShown()) return;
    SetWindowPos(splash.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Paints at once instead of waiting for the message loop to deliver WM_PAINT.
    UpdateWindow(splash.window);
}

void CloseSplashWindow() {
    if (!IsSplashShown()) return;
    if (IsPaletteScreen()) black_out(splash.window);
    DestroyWindow(splash.window);
}

void SetSplashLimit(unsigned second) {
    splash.limit = second;
}

void ExpireSplashWindow() {
    if (IsSplashShown() && app.seconds >= splash.limit) dismiss();
}

void AboutCommand() {
    // A second About during the wait neither extends it nor queues another box.
    if (splash.about_box_pending) return;
    if (app.seconds < splash.limit) return ShowAboutBox();
    // Asked for at second 20, the splash gets the limit 25, and the first ExpireSplashWindow from
    // then on dismisses it.
    splash.limit = app.seconds + seconds_before_about_box;
    ShowSplashWindow();
    if (!IsSplashShown()) return ShowAboutBox();
    // Set only once the splash exists, because its dismissal is what opens the box.
    splash.about_box_pending = true;
}

void AboutBoxOpened() {
    splash.about_box_pending = false;
    // The counter is unsigned and so has reached 0 at any time: the next ExpireSplashWindow closes
    // a splash still showing, and with nothing pending no second box follows.
    splash.limit = 0;
}

LRESULT CALLBACK SplashWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: paint(Canvas(window)); return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONUP: dismiss(); return 0;
        case WM_PALETTECHANGED:
        case WM_QUERYNEWPALETTE: return RealiseForWindow(window, splash.picture.palette.get(), message, wparam);
        case WM_DESTROY:
            // The limit and a pending about box outlive the window.
            splash.window = nullptr;
            splash.picture = {};
            return 0;
        default: return DefWindowProc(window, message, wparam, lparam);
    }
}

}  // namespace corvel::gui
