#include "app/start_up.h"

#include <windows.h>

#include <commctrl.h>

#include <chrono>

#include "app/application.h"
#include "app/commands.h"
#include "app/debug_log.h"
#include "app/file_queue.h"
#include "app/gui_thread.h"
#include "app/heartbeat.h"
#include "app/help.h"
#include "app/remote_requests.h"
#include "app/session.h"
#include "app/tool_menu.h"
#include "dialogs/dialogs.h"
#include "engine/banner.h"
#include "engine/engine.h"
#include "logic/paths.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/window_tools.h"
#include "plugins/editor.h"
#include "plugins/extensions.h"
#include "rendering/io_restrictions.h"
#include "rendering/rerun_files.h"
#include "resources/resource.h"
#include "views/about_box.h"
#include "views/main_window.h"
#include "views/menus.h"
#include "views/message_background.h"
#include "views/message_window.h"
#include "views/palettes.h"
#include "views/render_window.h"
#include "views/splash_window.h"
#include "views/status_bar.h"
#include "views/toolbar.h"
#include "views/tray.h"
#include "views/window_classes.h"

namespace corvel::gui {
namespace {

constexpr std::time_t one_day = 86400;

constexpr const char* missing_home_text =
    "ERROR : Cannot find Home entry in registry.\n\nThis entry should have been set by the installation program.\n\n"
    "If you did not install using the correct installation procedure, please do this before running Corvel for "
    "Windows.\n\nOtherwise, consult the README file that should have accompanied this executable file.";

constexpr const char* missing_ini_folder_text =
    "ERROR : Cannot find INI directory in expected location\n\nThis directory should have been created by the "
    "installation program.\n\nIf you did not install using the correct installation procedure, please do this before "
    "running Corvel for Windows. Otherwise, consult the README.DOC file that should have accompanied this executable "
    "file.";

constexpr const char* missing_colours_text =
    "WARNING : Cannot find COLORS.INC in expected location.\n\nThis file is important for the normal operation of "
    "Corvel. It is included with the Corvel for Windows distribution. If you did not install using the correct "
    "installation procedure please attend to this before running Corvel for Windows.\n\nIf, however, you have chosen "
    "to change the location of this file or do not need it, you may ignore this warning as long as you have updated "
    "CORVEL.INI to the new path, or do not use any standard scenes that require it.\n\nDo you want to see this "
    "warning again ?";

bool critical_error(const char* text) {
    WarningBox(text, "Critical Error");
    return false;
}

// Says whether a day has passed since the time kept under this key, and if so puts the present time there.
bool once_a_day(const char* section, const char* key) {
    IniFile ini = MainIni();
    const std::time_t now = std::time(nullptr);
    if (ini.number(section, key).value_or(0) > now - one_day) return false;
    ini.write_number(section, key, now);
    return true;
}

// The splash stays a short while, and a long one at most once a day.
unsigned splash_seconds() {
    constexpr unsigned short_splash_seconds = 1;
    constexpr unsigned long_splash_seconds = 4;
    IniFile ini = MainIni();
    const std::time_t now = std::time(nullptr);
    if (ini.number("General", "BigSplash").value_or(0) >= now - one_day) return short_splash_seconds;
    if (IsSplashShown()) ini.write_number("General", "BigSplash", now);
    return long_splash_seconds;
}

void warn_about_screen() {
    const std::string advice =
        "While the program will operate, it is recommended that you use a minimum graphics mode of 800x600x256.";
    constexpr int narrowest_screen = 800;
    if (!CanShowTiles()) {
        WarningBox("NOTE : Corvel for Windows was not designed to run in 16-color mode. " + advice,
                   "Warning - running in 16-color mode");
    }
    if (ScreenSize().width < narrowest_screen) {
        WarningBox("NOTE : Corvel for Windows was not designed to run at less than 800x600.\n\n" + advice,
                   "Warning - running at less than 800x600");
    }
}

void count_run() {
    IniFile ini = MainIni();
    DebugLog("INI version is %s, and we are %s\n", ini.text("General", "Version").c_str(), settings_version);
    const int earlier_runs = ini.number_within("General", "RunCount", 0, INT_MAX - 1, 0);
    if (earlier_runs == 0 || app.settings.from_other_version) warn_about_screen();
    ini.write_number("General", "RunCount", earlier_runs + 1);
}

void load_settings() {
    IniFile ini = MainIni();
    DebugLog("INI path is '%s'\n", app.paths.main_ini.c_str());
    LoadSettings(app.settings, ini,
                 {.home = app.paths.home,
                  .button_face_colour = static_cast<int>(GetSysColor(COLOR_BTNFACE)),
                  .palette_screen = IsPaletteScreen()});
    LoadIoRestrictions();
    app.windows95_interface = ini.flag("General", "UseW95UserInterface", true);
    if (ini.text("Editor", "LastPath").empty()) ini.write("Editor", "LastPath", app.settings.last_render_folder);
    if (!app.settings.last_render_name.empty()) {
        app.source_file = JoinPath(app.settings.last_render_folder, app.settings.last_render_name);
    }
}

void start_heartbeat() {
    if (SetTimer(app.main_window, heartbeat_timer, heartbeat_milliseconds, nullptr) == 0) return CloseSplashWindow();
    DragAcceptFiles(app.main_window, TRUE);
    // With one palette for the whole screen, the splash and the main window would spoil each other's colours.
    if (IsPaletteScreen()) DeliverMessagesWhile(IsSplashShown, "SplashLoop");
}

bool create_child_windows() {
    const HWND tab_window = CreateEditorWindow(app.main_window, StatusBar(), app.paths.home);
    if (!CreateMessageWindow(tab_window != nullptr ? tab_window : app.main_window.load())) {
        return critical_error("ERROR : Could not create message window.");
    }
    if (!InitMessageDisplay()) return false;
    EditSetMessageWindow(MessageWindow());
    if (!CreateRebar(app.main_window)) return critical_error("ERROR : Could not create internal window #1");
    if (!CreateToolbar()) return critical_error("ERROR : Could not create internal window #2");
    FillPresetBox();
    SetCommandLine(std::string(app.settings.command_line));
    return true;
}

void set_up_menus() {
    BuildRendererMenuBar();
    BuildRerunMenu();
    if (IsEditorOn()) {
        AddEditorWindowMenu();
        EditRestoreState(!app.launch.no_restore);
        ShowEditorTab(EditGetFlags());
    } else {
        for (const int command :
             {CMD_FILE_NEW, CMD_FILE_OPEN, CMD_FILE_SAVE, CMD_FILE_CLOSE, CMD_PREVIOUS_TAB, CMD_NEXT_TAB}) {
            EnableCommand(command, false);
        }
    }
    if (!CanShowTiles()) {
        for (const int command : {CMD_TILED_BACKGROUND, CMD_BROWSE_BACKGROUND}) EnableCommand(command, false);
        for (int command = CMD_BACKGROUND_0; command <= CMD_BACKGROUND_9; ++command) EnableCommand(command, false);
    }
    EnableCommand(CMD_SYSTEM_TRAY, app.windows95_interface);
    ShowSettingsInMenus();
    SetRenderMenuState(false);
    UpdateRenderWindowCommands();
    ShowHelpOnMenuItems(app.settings.hide_new_user_help);
}

void print_banner() {
    MessagePrintf("Corvel for Windows, Binovue edition: a stereoscopic ray tracer.\n");
    MessagePrintf("  This is version %s.\n", settings_version);
    MessagePrintf("  For the terms of distribution see VIZOZARI.ZIV, or Legal Statement in the Help menu.\n  \n\n");
    MessagePrintf("Any trademarks named in Corvel or its documents belong to their holders.\n");
    if (CurrentDisplayDepth() != DisplayDepth::FullColour) MessagePrintf("\n%s", DisplayDepthMessage());
    Print_Usage(credits_screen);
    MessagePrintf("\n");
    Frontend_Edition_Banner();
    AddRule();
}

void check_for_colours_file() {
    IniFile ini = MainIni();
    if (!ini.flag("General", "CheckColorsInc", true) || FileExists(app.paths.home + "include\\colors.inc")) return;
    if (ShowBox(missing_colours_text, "Warning - COLORS.INC is missing", MB_YESNO | MB_ICONWARNING) == IDNO) {
        ini.write_number("General", "CheckColorsInc", 0);
    }
}

void print_debug_facts() {
    MessagePrintf("My window handle is %p\n%s", static_cast<void*>(app.main_window),
                  DescribeSystem(app.system).c_str());
    if (app.windows95_interface) MessagePrintf("Windows 95 user interface flag is set\n");
}

void learn_about_system() {
    app.system = GetSystemVersion();
    app.common_controls_current = CommonControlsAreCurrent();
}

void show_about_box_if_due() {
    const std::time_t due = MainIni().number("General", "ItsAboutTime").value_or(0);
    const std::time_t now = std::time(nullptr);
    if (due >= now && !app.settings.from_other_version) return;
    MainIni().write_number("General", "ItsAboutTime", now + (due != 0 ? 14 : 1) * one_day);
    ShowAboutBox();
}

}  // namespace

bool FindInstallation() {
    const std::optional<std::string> home = getHome();
    if (!home) return critical_error(missing_home_text);
    if (!WriteInstallInfo() && !CreateUserRegistryEntries(*home)) {
        critical_error("ERROR : Could not clone registry - Corvel may not work correctly for this user.");
    }
    app.paths = DerivePaths(*home);
    return FolderExists(app.paths.ini_folder) || critical_error(missing_ini_folder_text);
}

bool ReadSettingsAndCommandLine(std::string_view command_line) {
    if (StartsWithIgnoringCase(command_line, "/DEBUG")) OpenDebugLog();
    load_settings();
    app.launch = ParseCommandLine(command_line, CurrentFolder());
    app.debugging = app.launch.debug || app.settings.debug;
    for (const Complaint& complaint : app.launch.complaints) WarningBox(complaint.text, complaint.caption);
    return app.launch.valid;
}

bool CreateWindows() {
    app.icon = LoadIcon(app.instance, MAKEINTRESOURCE(IDI_PROGRAM));
    app.accelerators = LoadAccelerators(app.instance, MAKEINTRESOURCE(IDR_ACCELERATORS));
    if (!RegisterWindowClasses()) WarningBox("ERROR : Could not register classes", "Error");
    learn_about_system();
    FlushSystemPalette();
    ChooseDisplayDepth();
    ShowSplashWindow();
    SetSplashLimit(splash_seconds());

    LoadMenus();
    if (app.settings.use_editor) {
        LoadEditorDLL(app.paths.program_folder + "kytedit.dll", app.paths.home + "bin\\kytedit.dll");
    }
    count_run();
    DiscardPostedPointers();
    if (!CreateMainWindow()) return critical_error("ERROR : Could not create main window.");
    EditSetNotifyBase(app.main_window, CMD_EDITOR_TAB_CHANGED);
    if (!CreateStatusBar(app.main_window)) return critical_error("ERROR : Could not create statusbar");
    start_heartbeat();
    LoadSavedBackground();
    if (!create_child_windows()) return false;
    set_up_menus();
    ShowMainWindow();
    RaiseSplashWindow();
    // An old rebar leaves its background unpainted.
    if (app.settings.show_toolbar && !app.common_controls_current) {
        SendMessage(Rebar(), RB_SETBKCOLOR, 0, static_cast<LPARAM>(RGB(192, 192, 192)));
    }
    return true;
}

void StartServices() {
    if (app.settings.use_extensions) LoadGuiExtensions();
    Engine_Init();
    print_banner();
    LoadToolMenu();
    ReloadFileQueue();
    AddRule();
    check_for_colours_file();
}

void GreetUser(int show_command) {
    if (app.debugging) print_debug_facts();
    for (const std::string& file : app.launch.edit_files) EditOpenIfRoom(file);
    show_about_box_if_due();
    const bool attended = app.launch.options.empty() && show_command != SW_SHOWMINNOACTIVE && !IsQuitting();
    if (attended && app.settings.show_tips && once_a_day("TipOfTheDay", "LastTipTime")) ShowTipsDialog();
    // The stopwatch behind Frontend_Timer_Elapsed.
    constexpr double unit_microseconds =
        1e6 * std::chrono::steady_clock::period::num / std::chrono::steady_clock::period::den;
    if (app.debugging) MessagePrintf("Units of histogram timer are %f microseconds\n", unit_microseconds);
}

void ShutdownFrontEnd() {
    CloseSplashWindow();
    DiscardDisplay();
    if (app.main_window != nullptr) DestroyWindow(app.main_window);
    ExtDestroyAll();
    DebugTrace("Calling EditUnload ()\n");
    EditUnload();
    DebugTrace("Returned from EditUnload ()\n");
    DestroyMenus();
    DebugTrace("Unregistering classes\n");
    UnregisterWindowClasses();
}

}  // namespace corvel::gui
