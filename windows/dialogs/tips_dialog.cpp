// The tip of the day.

#include <array>

#include "app/application.h"
#include "app/commands.h"
#include "dialogs/dialog_tools.h"
#include "dialogs/dialogs.h"
#include "platform/gdi.h"
#include "platform/window_tools.h"
#include "resources/resource.h"

namespace corvel::gui {
namespace {

// A stored NextTip is a position in this list, so inserting or moving a tip changes which one
// comes up next.
constexpr std::array tips = {
    "Alt+G starts a render, and stops the one in progress.",
    "A camera that sets stereo_base, window_distance or screen_width is traced once for each eye. The two views are "
    "written side by side, so the picture is twice as wide as you asked for.",
    "If you find it easier to cross your eyes than to look through the screen, put cross_eyed into a stereoscopic "
    "camera.",
    "Drag a rectangle over a finished picture to render just that part again. Hold Shift as you start, and the region "
    "goes into the command line for the renders that follow.",
    "Whatever you type into the command line on the toolbar overrides the preset beside it. Alt+C takes you there and "
    "Enter starts the render.",
    "The presets on the toolbar are the sections of RENDERER\\PRESETS.INI. Add a section of your own and it joins the "
    "list.",
    "A render that you have stopped is not lost. Continue, in the Rerun menu, carries on from the last row that was "
    "written.",
    "The Rerun dialog keeps the options and the statistics of your last sixteen renders.",
    "Drop scene files on the main window to queue them. They are rendered one after another for as long as Auto Render "
    "is on.",
    "Tick Reload on startup in the File Queue dialog, and the queue is still there the next time you start Corvel.",
    "+SP16 +EP4 on the command line paints a coarse mosaic first, which shows a misplaced camera within moments.",
    "+Q3 leaves out shadows, reflections and everything else that takes time. It is the quickest way to check where "
    "things are.",
    "+A0.3 smooths jagged edges. A smaller number smooths more of them and takes longer.",
    "Pictures are written as BMP files unless you ask otherwise: +FN gives PNG, and +FN +UA adds transparency.",
    "+KFF30 renders thirty numbered frames while the scene's clock runs from 0 to 1.",
    "Maximize the render window to have the picture fitted to the screen. Its title tells you which pixel is under the "
    "pointer.",
    "A lower Render Priority keeps the computer responsive during a long render. A lower Duty Cycle also keeps it "
    "cooler.",
    "Alt+W puts Corvel into the system tray. Rest the pointer on its icon to see how far the render has come.",
    "A scene can read and write files. Script I/O Restrictions, in the Options menu, makes Corvel ask before one "
    "reaches outside its own folder.",
    "Put your favorite editor and picture viewer into INI\\KWTOOLS.INI, and the Tools menu opens the last scene and "
    "its picture in them.",
    "zizuruva /RENDER scene.kyt /EXIT renders a scene and leaves, with exit code 1 if it failed. For batch files the "
    "console program, corvel.exe, is better still.",
};
constexpr int tip_count = static_cast<int>(tips.size());
// Stored NextTip values count on this many.
static_assert(tip_count == 21);

// Both measures are in pixels; the margin is applied twice, once outside the frame and once
// between frame and text.
constexpr int margin = 5;
constexpr int heading_height = 25;

void DrawTipText(HDC context, RECT area, const char* tip) {
    const Font heading = MakeFont(DescribeFont("MS Sans Serif", PointsToPixels(9), FW_BOLD, VARIABLE_PITCH));
    const Font body = MakeFont(DescribeFont("MS Sans Serif", PointsToPixels(8), FW_NORMAL, VARIABLE_PITCH));
    const Canvas canvas = Canvas::borrow(context);
    SetTextColor(canvas, RGB(0, 0, 0));
    SelectObject(canvas, heading.handle.get());
    canvas.clipped_text(area.left, area, "Did you know ... ? ");
    // The area is a copy, so moving its top down places the body below the heading without
    // affecting the caller.
    area.top += heading_height;
    SelectObject(canvas, body.handle.get());
    // A length of -1 means that the text ends at its null character. DT_NOPREFIX makes an
    // ampersand in a tip appear as written instead of underlining the next letter.
    DrawText(canvas, tip, -1, &area, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
}

// tip_ is the tip on show, and it must stay within 0 to 20 because paint() uses it as an index
// unchecked. Moving forward also records where to go on at the next start; moving back does not.
class TipsDialog final : public Dialog {
    void open() override {
        // The limits passed are the first and last valid index. They matter because showing the
        // last tip, number 20, stores 21.
        advance_to(MainIni().number_within("TipOfTheDay", "NextTip", 0, tip_count - 1, 0));
        set_checked(IDC_TIPS_ENABLED, app.settings.show_tips);
    }

    void command(int id, int) override {
        // Wraps from the last tip to the first: (20 + 1) % 21 is 0.
        if (id == IDC_TIP_NEXT) advance_to((tip_ + 1) % tip_count);
        // The count is added before subtracting because % keeps the sign in C++: from tip 0 this
        // gives 20 % 21, which is 20, where -1 % 21 would stay -1. Opening at tip 5 stores 6, and
        // stepping back to 4 leaves that 6 in place.
        if (id == IDC_TIP_PREVIOUS) show((tip_ + tip_count - 1) % tip_count);
        if (id == IDOK) accept();
        // The check box takes effect immediately, without waiting for OK. The setting is assigned
        // first so that the menus are updated from the new value.
        if (id == IDC_TIPS_ENABLED) {
            app.settings.show_tips = is_checked(IDC_TIPS_ENABLED);
            ShowSettingsInMenus();
        }
    }

    void paint(HDC context) override {
        RECT area = WindowRect(control(IDC_TIP_AREA));
        // WindowRect() gives screen coordinates, while painting needs those of the dialog. A null
        // source window stands for the screen, and the rectangle is converted as its two corner
        // points.
        MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&area), 2);
        InflateRect(&area, -margin, -margin);
        const Canvas canvas = Canvas::borrow(context);
        canvas.fill(area, RGB(255, 255, 224));
        canvas.etch(area, RGB(0, 0, 0), RGB(0, 0, 0));
        // Shrinks the area a second time to keep the text off the frame. A control 100 pixels wide
        // gets a frame of 90 and a text area of 80.
        InflateRect(&area, -margin, -margin);
        DrawTipText(canvas, area, tips[tip_]);
    }

    void show(int tip) {
        tip_ = tip;
        // Only marks the window for repainting; the tip is drawn when paint() is next called,
        // which reads tip_ then.
        InvalidateIfWindow(window());
    }

    void advance_to(int tip) {
        show(tip);
        // Written as soon as the tip is shown, so the next start goes on from here however the
        // dialog is closed.
        MainIni().write_number("TipOfTheDay", "NextTip", tip + 1);
    }

    int tip_ = 0;
};

}  // namespace

void ShowTipsDialog() {
    TipsDialog().run(IDD_TIPS, app.main_window);
}

}  // namespace corvel::gui
