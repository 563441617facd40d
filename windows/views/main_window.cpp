/*
 * Creates, places and lays out the program's main window and answers its messages. MainWndProc
 * offers each message first to the remote requests, then to the editor, and handles only what both
 * leave. CreateMainWindow comes first and ShowMainWindow once the child windows exist; until then
 * `complete` holds back the layout and the saving of the session. Closing takes two steps:
 * on_close asks the user and the editor, and on_destroy ends the session and the message loop.
 */
#include "views/main_window.h"

#include <commctrl.h>

#include "app/application.h"
#include "app/commands.h"
#include "app/file_queue.h"
#include "app/gui_thread.h"
#include "app/heartbeat.h"
#include "app/help.h"
#include "app/remote_requests.h"
#include "app/session.h"
#include "platform/window_tools.h"
#include "plugins/editor.h"
#include "plugins/extensions.h"
#include "rendering/display.h"
#include "rendering/render_control.h"
#include "rendering/render_state.h"
#include "resources/resource.h"
#include "views/menus.h"
#include "views/message_window.h"
#include "views/palettes.h"
#include "views/render_window.h"
#include "views/status_bar.h"
#include "views/toolbar.h"
#include "views/tray.h"
#include "views/window_classes.h"

namespace corvel::gui {
namespace {

// The size of the window on the first run, in characters of the message font.
constexpr Size first_size{115, 75};

// WM_CHAR delivers a letter typed with Ctrl as its place in the alphabet: 'N' - '@' is 78 - 64 =
// 14.
constexpr WPARAM control_n = 'N' - '@';
constexpr WPARAM control_o = 'O' - '@';

// False until start-up has shown the window; a start that failed has no settings worth saving.
bool complete = false;
// Set while the title is the one for a minimised window, so that restoring knows to bring the file
// name back.
bool minimised = false;

// A right or bottom edge that is not positive means that no size has been saved. The size then
// follows the message font: characters of 8 by 16 pixels would give 920 by 1200.
RECT saved_rectangle() {
    const Settings& saved = app.settings;
    if (saved.window_right > 0 && saved.window_bottom > 0) {
        return {saved.window_left, saved.window_top, saved.window_right, saved.window_bottom};
    }
    return {saved.window_left, saved.window_top, saved.window_left + first_size.width * MessageFont().character_width,
            saved.window_top + first_size.height * MessageFont().line_height};
}

void show_file_in_title() {
    const std::string file = EditGetFilename();
    if (file.empty()) return SetMainTitle(render.pause_requested ? "Binovue (paused)" : program_title);
    SetMainTitle((render.pause_requested ? "Binovue (paused) - " : "Binovue - ") + file);
}

void on_size(WPARAM kind) {
    if (kind == SIZE_MINIMIZED) {
        minimised = true;
        SetMainTitle(render.pause_requested ? "Binovue 0.2 (paused)" : program_title);
        HideRenderWindowWithMain();
    } else if (kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED) {
        LeaveTray();
        // SIZE_RESTORED also comes with every ordinary resize. The exchange limits the new title
        // to the first one after a minimise.
        if (std::exchange(minimised, false)) show_file_in_title();
        RestoreRenderWindowWithMain();
        LayOutMainWindow();
    }
    ExtEvent(KYT_EVENT_SIZED, static_cast<DWORD>(kind));
}

void debug_remark(const char* text) {
    if (app.debugging) MessagePrintf("%s\n", text);
}

void debug_state(const char* request) {
    if (!app.debugging) return;
    MessagePrintf("%s requested, rendering is %d, quit is %lld\n", request, IsRendering(), app.quit_time.load());
}

// Nothing is switched off until both the user and the editor have agreed, so a refusal leaves the
// window working as before. The question about the render is left out when the program is already
// quitting.
void on_close() {
    debug_state("Close");
    if (IsRendering() && !IsQuitting() &&
        !AskYesNo("Binovue is currently rendering - do you want to stop ?", "Stop rendering")) {
        return debug_remark("User tells us we can't close");
    }
    if (!EditCanClose()) return debug_remark("Editor tells us we can't close");
    ExtEvent(KYT_EVENT_CLOSING);
    KillTimer(app.main_window, heartbeat_timer);
    DragAcceptFiles(app.main_window, FALSE);
    CloseProgram();
}

void on_destroy(HWND window) {
    debug_state("Destroy");
    RequestQuit();
    KillTimer(window, heartbeat_timer);
    ExtEvent(KYT_EVENT_DESTROYED);
    // Done while app.main_window is still set, since StoreMainWindowPlacement reads the window
    // through it.
    if (complete) SaveSession();
    LeaveTray();
    ClearMenu(GetMenu(window));  // the popups are not the bar's to destroy
    // Cleared before the last posted work runs: a title still waiting from SetMainTitle then meets
    // a null handle, not a window that is being destroyed.
    app.main_window = nullptr;
    RunPostedWork();  // another thread may be waiting for some of it
    PostQuitMessage(0);
}

void on_notify(NMHDR& header) {
    // The rebar changes its height when its bands wrap into more or fewer rows, and the area below
    // it has to move along.
    if (!HandleTooltipRequest(header) && header.code == RBN_HEIGHTCHANGE) LayOutMainWindow();
}

// The editor gets the first look at what concerns menus and typing.
std::optional<LRESULT> offer_to_editor(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // An empty answer lets MainWndProc go on with its own handling; messages not listed here never
    // reach the editor by this way.
    switch (message) {
        case WM_CHAR:
            // Taken before the editor is asked, so Ctrl+N and Ctrl+O do not arrive there as typed
            // characters.
            if (wparam == control_n) return HandleMenuCommand(CMD_FILE_NEW, 0);
            if (wparam == control_o) return HandleMenuCommand(CMD_FILE_OPEN, 0);
            break;
        case WM_INITMENU:
        case WM_INITMENUPOPUP: EditUpdateMenus(reinterpret_cast<HMENU>(wparam)); break;
        case WM_ACTIVATEAPP:
        case WM_MENUSELECT: break;
        default: return std::nullopt;
    }
    return EditPassOnMessage(window, message, wparam, lparam);
}

// What shows of a minimised window where the system still draws it.
void paint_icon_place(HDC context) {
    constexpr int icon_side = 36;
    Canvas::borrow(context).fill({0, 0, icon_side, icon_side}, RGB(0, 0, 0));
}

bool realise_render_palette(HWND window, UINT message, WPARAM wparam) {
    const bool changed = RealiseForWindow(window, RenderPalette(), message, wparam);
    // The render window is drawn with the same palette, so it needs repainting when the realised
    // colours have changed.
    if (changed) InvalidateIfWindow(RenderWindowHandle());
    return changed;
}

}  // namespace

// The common control classes are registered first. The window starts hidden with a default size
// and an empty menu bar; ShowMainWindow sets the real size. WM_CREATE stores the handle in
// app.main_window before CreateWindow returns.
bool CreateMainWindow() {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_COOL_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return CreateWindow(main_window_class, program_title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        app.settings.window_left, app.settings.window_top, CW_USEDEFAULT, 0, nullptr, CreateMenu(),
                        app.instance, nullptr) != nullptr;
}

void ShowMainWindow() {
    const Settings& saved = app.settings;
    // Any saved state but maximised leads to a normal window, so a program that was left minimised
    // does not start that way.
    const bool maximise = saved.show_command == SW_SHOWMAXIMIZED;
    // -1 in both coordinates stands for no recorded icon position; the flag that makes Windows use
    // them is then left out.
    const bool has_icon_place = saved.minimised_x != -1 || saved.minimised_y != -1;
    const WINDOWPLACEMENT placement{sizeof placement,
                                    has_icon_place ? UINT{WPF_SETMINPOSITION} : 0,
                                    SW_HIDE,
                                    {saved.minimised_x, saved.minimised_y},
                                    {saved.maximised_x, saved.maximised_y},
                                    saved_rectangle()};
    // The placement carries SW_HIDE, so the window gets its position, and is fitted to the screen,
    // before it is seen.
    SetWindowPlacement(app.main_window, &placement);
    FitWindowToParent(nullptr, app.main_window);
    // Must be set before the call below, which otherwise returns at once.
    complete = true;
    LayOutMainWindow();
    ShowWindow(app.main_window, maximise ? SW_SHOWMAXIMIZED : SW_SHOW);
    UpdateWindow(app.main_window);
}

void LayOutMainWindow() {
    // WM_SIZE can arrive before the child windows are ready to be measured and moved.
    if (!complete) return;
    SetStatusPanes();
    ShowWindow(Rebar(), app.settings.show_toolbar ? SW_SHOWNA : SW_HIDE);
    // Makes the rebar adapt to the new width first, as its height is measured just below.
    SendMessage(Rebar(), WM_SIZE, 0, 0);
    const Size client = SizeOf(ClientRect(app.main_window));
    const int top = app.settings.show_toolbar ? SizeOf(WindowRect(Rebar())).height : 0;
    // A client area 600 high with a rebar of 60 and a status bar of 20 leaves 520. A window too
    // low for both bars gives 0 instead of a negative height.
    const int height = std::max(client.height - top - SizeOf(WindowRect(StatusBar())).height, 0);
    if (IsEditorOn()) {
        EditSetWindowPosition(0, top, client.width + 1, height + 1);
    } else {
        MoveWindow(MessageWindow(), 0, top, client.width + 1, height + 1, TRUE);
    }
}

// rcNormalPosition is the restored rectangle even while the window is minimised or maximised, so
// the next start gets a usable size. If the query fails, the settings keep their old values.
void StoreMainWindowPlacement() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(app.main_window, &placement)) return;
    app.settings.show_command = static_cast<int>(placement.showCmd);
    app.settings.window_left = placement.rcNormalPosition.left;
    app.settings.window_top = placement.rcNormalPosition.top;
    app.settings.window_right = placement.rcNormalPosition.right;
    app.settings.window_bottom = placement.rcNormalPosition.bottom;
}

void SetMainTitle(const std::string& title) {
    // The title is captured by value because the work may run after the caller's string has gone.
    PostToGuiThread([title] { SetWindowText(app.main_window, title.c_str()); });
}

// Flags of 0x41 (can open, can save) describe a file tab and enable Save. With 0x60 the message
// tab is in front, and Save is greyed although its bit is set.
void ShowEditorTab(DWORD flags) {
    const bool shows_file = (flags & KYT_EDITOR_MESSAGE_TAB) == 0;
    EnableCommand(CMD_FILE_SAVE, shows_file && (flags & KYT_EDITOR_CAN_SAVE) != 0);
    EnableCommand(CMD_FILE_CLOSE, shows_file);
    if (shows_file) {
        BuildEditorMenuBar();
        show_file_in_title();
    } else {
        BuildRendererMenuBar();
        SetMainTitle(render.pause_requested ? "Binovue (paused)" : "Binovue for Windows");
    }
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (const auto answer = ServeRemoteRequest(message, wparam, lparam)) return *answer;
    if (const auto answer = offer_to_editor(window, message, wparam, lparam)) return *answer;
    switch (message) {
        case WM_CREATE: app.main_window = window; break;
        case WM_COMMAND:
            // Notifications from toolbar controls are taken here; the rest are commands, known by
            // the low word.
            if (HandleToolbarCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam))) break;
            return HandleMenuCommand(LOWORD(wparam), lparam);
        // For an item that opens a popup the low word is a position, not a command id, so 0 is
        // passed on.
        case WM_MENUSELECT: MenuSelectHelp((HIWORD(wparam) & MF_POPUP) != 0 ? 0 : LOWORD(wparam)); break;
        case WM_NOTIFY: on_notify(*reinterpret_cast<NMHDR*>(lparam)); break;
        case WM_TIMER:
            if (wparam == heartbeat_timer) Heartbeat();
            break;
        case MSG_POSTED_WORK: RunPostedWork(); break;
        case MSG_DISPLAY_INIT: return ServeDisplayRequest();
        case MSG_TRAY_NOTIFY: HandleTrayNotification(lparam); break;
        case WM_DROPFILES: HandleDroppedFiles(reinterpret_cast<HDROP>(wparam)); break;
        case WM_HELP: ShowCurrentHelpTopic(); return TRUE;
        case WM_KEYDOWN: return ScrollMessagesByKey(wparam) ? 0 : DefWindowProc(window, message, wparam, lparam);
        // With the editor on, the message window is inside it and the wheel is not forwarded from
        // here.
        case WM_MOUSEWHEEL: return IsEditorOn() ? 0 : SendMessage(MessageWindow(), message, wparam, lparam);
        case WM_SETFOCUS: EditSetTabFocus(); break;
        case WM_SIZE: on_size(wparam); break;
        case WM_ERASEBKGND:
            if (!IsIconic(window)) return DefWindowProc(window, message, wparam, lparam);
            paint_icon_place(reinterpret_cast<HDC>(wparam));
            return TRUE;
        case WM_MOVE: ExtEvent(KYT_EVENT_MOVED, static_cast<DWORD>(lparam)); break;
        case WM_ENTERSIZEMOVE: SuspendMessageText(app.windows95_interface); break;
        case WM_EXITSIZEMOVE: SuspendMessageText(false); break;
        case WM_PALETTECHANGED:
        case WM_QUERYNEWPALETTE: return realise_render_palette(window, message, wparam);
        case WM_SHOWWINDOW:
            if (app.debugging) MessagePrintf("WM_SHOWWINDOW [%08llx, %08llx]\n", wparam, lparam);
            return DefWindowProc(window, message, wparam, lparam);
        // A zero answer asks Windows not to end the session.
        case WM_QUERYENDSESSION: return EditCanClose();
        case WM_ENDSESSION:
            // wParam is FALSE when the session goes on after all, for instance because another
            // program refused.
            if (wparam != FALSE) EndWindowsSession();
            break;
        case WM_CLOSE: on_close(); break;
        case WM_DESTROY: on_destroy(window); break;
        default: return DefWindowProc(window, message, wparam, lparam);
    }
    return 0;
}

}  // namespace corvel::gui
