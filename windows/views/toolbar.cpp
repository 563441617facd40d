/*
 * Builds the rebar at the top of the main window and passes its controls' messages on to the
 * settings. CreateRebar must run first, since the controls are made as its children; CreateToolbar
 * then fills it with bands, and FillPresetBox loads the preset list. HandleToolbarCommand stores
 * what the user types or picks, and StoreBandWidths saves the widths that saved_width_or reads
 * when bands are next made. The handles and the last real preset are shared through controls.
 */
#include "views/toolbar.h"

#include <commctrl.h>
#include <windowsx.h>

#include <span>

#include "app/application.h"
#include "app/help.h"
#include "platform/gdi.h"
#include "platform/window_tools.h"
#include "resources/resource.h"
#include "views/render_animation.h"

namespace corvel::gui {
namespace {

struct ButtonRow {
    int command;
    int bitmap;
    const char* label;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = BTNS_BUTTON;
};

// Enabled as well as hidden, so that showing the button with TB_HIDEBUTTON is enough to make it
// usable.
constexpr BYTE hidden = TBSTATE_ENABLED | TBSTATE_HIDDEN;

constexpr ButtonRow main_buttons[] = {
    {CMD_FILE_NEW, IDB_BUTTON_NEW, "New"},
    {CMD_FILE_OPEN, IDB_BUTTON_OPEN, "Open"},
    {CMD_FILE_SAVE, IDB_BUTTON_SAVE, "Save"},
    {CMD_FILE_CLOSE, IDB_BUTTON_CLOSE, "Close"},
    {CMD_FILE_QUEUE, IDB_BUTTON_QUEUE, "Queue"},
    {CMD_RERUN_DIALOG, IDB_BUTTON_RERUN, "Rerun"},
    {CMD_REDISPLAY, IDB_BUTTON_SHOW, "Show"},
    {CMD_CLOSE_RENDER_WINDOW, IDB_BUTTON_HIDE, "Hide", hidden},
    {CMD_RENDER_SETTINGS, IDB_BUTTON_INI, "Ini"},
    {CMD_SELECT_AND_RENDER, IDB_BUTTON_SELECT, "Sel-Run"},
    {CMD_START_STOP, IDB_BUTTON_RUN, "Run"},
    {CMD_STOP, IDB_BUTTON_STOP, "Stop", hidden},
    {CMD_PAUSE, IDB_BUTTON_PAUSE, "Pause", TBSTATE_ENABLED, BTNS_CHECK},
    {CMD_SYSTEM_TRAY, IDB_BUTTON_TRAY, "Tray"},
};

constexpr ButtonRow help_buttons[] = {
    {CMD_HELP_WELCOME, IDB_HELP_PROGRAM, "Kyt-Win", TBSTATE_ENABLED, BTNS_AUTOSIZE},
    {CMD_HELP_SCENE_LANGUAGE, IDB_HELP_SCENE, "Scene", TBSTATE_ENABLED, BTNS_AUTOSIZE},
    {CMD_HELP_ACCESSORIES, IDB_HELP_ACCESSORIES, "Accessories", TBSTATE_ENABLED, BTNS_AUTOSIZE},
    {CMD_HOME_PAGE, IDB_HELP_HOME, "Kyt Site", TBSTATE_ENABLED, BTNS_AUTOSIZE},
    {CMD_STEREO_PAGE, IDB_HELP_STEREO, "Stereo", TBSTATE_ENABLED, BTNS_AUTOSIZE},
};

constexpr Size main_image_size{38, 21};
constexpr Size help_image_size{14, 14};
// ImageList_AddMasked makes pixels of this colour transparent, so a button's picture cannot use it
// for anything else.
constexpr COLORREF transparent_colour = RGB(255, 0, 255);
constexpr int gripper_width = 15;
constexpr int longest_typed_command_line = 260;

// Also the index of the band's saved width.
enum BandId { ButtonsBand, AnimationBand, SpacerBand, PresetBand, CommandLineBand, HelpBand };

struct Band {
    BandId id;
    HWND child;
    int width;
    // The smallest size of the child to which the user can shrink the band.
    Size least;
    UINT style = RBBS_GRIPPERALWAYS;
    const char* text = nullptr;
};

struct Controls {
    HWND rebar = nullptr;
    HWND buttons = nullptr;
    HWND presets = nullptr;
    HWND command_line = nullptr;
    // The last real preset chosen, to which the box returns when the "More Resolutions ..." entry
    // is picked.
    int selected_preset = 0;
    // Set by CBN_CLOSEUP and used up by the next preset_changed, since the list may already be
    // closed when the change is reported.
    bool preset_list_was_open = false;
};

Controls controls;

HFONT rebar_font() {
    const HFONT font = GetWindowFont(controls.rebar);
    // WM_GETFONT answers null for a control that uses the system font.
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HWND create_control(const char* window_class, DWORD style, Size size, DWORD extended_style = 0) {
    const HWND control = CreateWindowEx(extended_style, window_class, "", WS_CHILD | WS_VISIBLE | style, 0, 0,
                                        size.width, size.height, controls.rebar, nullptr, app.instance, nullptr);
    SetWindowFont(control, rebar_font(), FALSE);
    return control;
}

void insert_band(const Band& band) {
    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    // The rebar reads only the fields named in this mask; one filled in below without its flag
    // would have no effect.
    info.fMask = RBBIM_COLORS | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_SIZE | RBBIM_STYLE | RBBIM_TEXT;
    info.fStyle = band.style | RBBS_FIXEDBMP | RBBS_NOVERT | RBBS_CHILDEDGE;
    info.clrFore = GetSysColor(COLOR_BTNTEXT);
    info.clrBack = GetSysColor(COLOR_BTNFACE);
    info.lpText = const_cast<char*>(band.text);
    info.hwndChild = band.child;
    info.cxMinChild = band.least.width;
    info.cyMinChild = band.least.height;
    info.cx = band.width;
    info.wID = band.id;
    // Index -1 appends the band, so the order of the calls is the order on the screen.
    SendPointer(controls.rebar, RB_INSERTBAND, static_cast<WPARAM>(-1), &info);
}

int saved_width_or(BandId id, int natural_width) {
    // A saved width of 0 stands for none saved.
    return app.settings.band_widths[id] != 0 ? app.settings.band_widths[id] : natural_width;
}

void add_button(HWND bar, HIMAGELIST images, const ButtonRow& row) {
    const GdiObject<HBITMAP> bitmap(LoadBitmap(app.instance, MAKEINTRESOURCE(row.bitmap)));
    TBBUTTON button{};
    // The image list keeps a copy of the picture, so the bitmap can be deleted when this function
    // returns. The result is the image's index in the list.
    button.iBitmap = ImageList_AddMasked(images, bitmap.get(), transparent_colour);
    button.idCommand = row.command;
    button.fsState = row.state;
    button.fsStyle = row.style;
    button.iString = reinterpret_cast<INT_PTR>(row.label);
    SendPointer(bar, TB_ADDBUTTONS, 1, &button);
}

struct ButtonBar {
    HWND bar = nullptr;
    bool has_images = false;
};

ButtonBar create_button_bar(std::span<const ButtonRow> rows, Size image, DWORD style) {
    constexpr DWORD common_style = TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS | WS_CLIPSIBLINGS |
                                   CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_TOP;
    const HWND bar = create_control(TOOLBARCLASSNAME, common_style | style, {});
    const UINT colours = ScreenBitsPerPixel() < 8 ? ILC_COLOR4 : ILC_COLOR24;
    const HIMAGELIST images =
        ImageList_Create(image.width, image.height, colours | ILC_MASK, static_cast<int>(rows.size()), 0);
    // The bar is returned even without images, so that CreateToolbar can decide whether to destroy
    // it or give up.
    if (bar == nullptr || images == nullptr) return {bar, false};
    // The toolbar must know the structure's size before any button is added, and the image size is
    // set before the list is filled.
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessage(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(image.width, image.height));
    SendPointer(bar, TB_SETIMAGELIST, 0, images);
    for (const ButtonRow& row : rows) add_button(bar, images, row);
    SendMessage(bar, TB_AUTOSIZE, 0, 0);
    return {bar, true};
}

Size size_of_buttons(HWND bar) {
    SIZE size{};
    SendPointer(bar, TB_GETMAXSIZE, 0, &size);
    return {size.cx, size.cy};
}

void add_tooltip(HWND control, const char* text) {
    TOOLINFO tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = app.main_window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text);
    // Borrows the tooltip control of the main buttons, so controls.buttons must be set before this
    // is called. TTF_SUBCLASS lets that control watch the box's mouse messages itself.
    SendPointer(reinterpret_cast<HWND>(SendMessage(controls.buttons, TB_GETTOOLTIPS, 0, 0)), TTM_ADDTOOL, 0, &tool);
}

void insert_box_band(BandId id, HWND box, UINT style) {
    // Measured from the window and not from the size asked for, because a drop-down box reports
    // its closed height while the requested height includes the list. A box 200 wide can be shrunk
    // to 100.
    const Size size = SizeOf(WindowRect(box));
    insert_band({id, box, saved_width_or(id, size.width), {size.width / 2, size.height}, RBBS_GRIPPERALWAYS | style});
}

void insert_first_row() {
    const Size buttons = size_of_buttons(controls.buttons);
    // The least width of 1 lets the user push the band almost shut. Its width is always the
    // natural one, not a saved one.
    insert_band({ButtonsBand, controls.buttons, buttons.width + gripper_width, {1, buttons.height}});
    const Size animation{render_animation_size.width + 3, render_animation_size.height};
    insert_band({AnimationBand, CreateRenderAnimation(controls.rebar), animation.width, animation, RBBS_FIXEDSIZE});
    insert_band({SpacerBand, nullptr, 32, {1, 8}, RBBS_GRIPPERALWAYS, " "});
}

void insert_boxes() {
    const Size character = MeasureFont(rebar_font());
    controls.presets =
        create_control(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, {30 * character.width, 20 * character.height});
    // The break starts a new row, which the command line's band then shares.
    insert_box_band(PresetBand, controls.presets, RBBS_BREAK);
    add_tooltip(controls.presets, "Preset render options");

    const Size box{20 * character.width + 2 * GetSystemMetrics(SM_CXEDGE),
                   character.height + 2 * GetSystemMetrics(SM_CYEDGE) + 3};
    controls.command_line = create_control(WC_EDIT, ES_AUTOHSCROLL, box, WS_EX_CLIENTEDGE);
    Edit_LimitText(controls.command_line, longest_typed_command_line);
    insert_box_band(CommandLineBand, controls.command_line, 0);
    add_tooltip(controls.command_line, "Command line (overrides preset render options)");
}

bool is_more_resolutions(int index) {
    // Holds once FillPresetBox has put its extra entry at the end; before that, the last real
    // preset would be taken for it.
    return index == ComboBox_GetCount(controls.presets) - 1;
}

void preset_changed() {
    const int index = ComboBox_GetCurSel(controls.presets);
    // The exchange stands before the || so that the flag is cleared on every call, whether or not
    // the list is still open. Stepping through a closed box with the arrow keys gives false, and
    // then no help topic opens.
    const bool from_list =
        std::exchange(controls.preset_list_was_open, false) || ComboBox_GetDroppedState(controls.presets);
    if (!is_more_resolutions(index)) {
        controls.selected_preset = index;
        app.settings.preset_section = WindowText(controls.presets);
        return;
    }
    // Setting the selection from code sends no CBN_SELCHANGE, so this does not lead back here.
    ComboBox_SetCurSel(controls.presets, controls.selected_preset);
    if (from_list) ShowHelpTopic("Adding New Resolutions");
}

// The text of a button's tooltip is the string resource of its command.
template <typename Request>
void answer_tooltip(Request& request) {
    // Without a text the tooltip control shows no tip.
    if (!app.settings.show_tooltips) return;
    request.hinst = app.instance;
    // With hinst set, a string's identifier may stand in place of its address. The type is taken
    // from the request because the ANSI and wide forms differ in it.
    request.lpszText = reinterpret_cast<decltype(request.lpszText)>(request.hdr.idFrom);
}

}  // namespace

bool CreateRebar(HWND main_window) {
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | RBS_BANDBORDERS |
                            RBS_VARHEIGHT | RBS_DBLCLKTOGGLE | CCS_NODIVIDER;
    controls.rebar = CreateWindowEx(0, REBARCLASSNAME, nullptr, style, 0, 0, 1280, 128, main_window,
                                    reinterpret_cast<HMENU>(IDC_REBAR), app.instance, nullptr);
    return controls.rebar != nullptr;
}

bool CreateToolbar() {
    const ButtonBar buttons = create_button_bar(main_buttons, main_image_size, 0);
    const ButtonBar help = create_button_bar(help_buttons, help_image_size, TBSTYLE_LIST);
    // Returning false here leaves controls.buttons null and no band inserted.
    if (!buttons.has_images || help.bar == nullptr) return false;
    // Has to precede both insert calls: the first row measures these buttons, and add_tooltip asks
    // them for their tooltip control.
    controls.buttons = buttons.bar;
    insert_first_row();
    insert_boxes();
    // The program can do without the help buttons, but not without the others.
    if (!help.has_images) {
        DestroyWindow(help.bar);
        return true;
    }
    const Size help_size = size_of_buttons(help.bar);
    insert_band({HelpBand, help.bar, saved_width_or(HelpBand, help_size.width + gripper_width), {1, help_size.height}});
    return true;
}

HWND Rebar() {
    return controls.rebar;
}

HWND PresetBox() {
    return controls.presets;
}

HWND CommandLineBox() {
    return controls.command_line;
}

void EnableToolbarButton(int command, bool enabled) {
    SendMessage(controls.buttons, TB_ENABLEBUTTON, command, enabled);
}

void PressToolbarButton(int command, bool pressed) {
    SendMessage(controls.buttons, TB_CHECKBUTTON, command, pressed);
}

void ShowOneToolbarButton(bool show_first, int first, int second) {
    // TB_HIDEBUTTON takes true for hide, hence the negation: with show_first true, the first
    // button appears and the second goes.
    SendMessage(controls.buttons, TB_HIDEBUTTON, first, !show_first);
    SendMessage(controls.buttons, TB_HIDEBUTTON, second, show_first);
}

void FillPresetBox() {
    FillSectionCombo(app.settings.preset_file, controls.presets);
    // A saved section that is not found selects the first entry instead of none.
    controls.selected_preset = std::max(SelectComboEntry(controls.presets, app.settings.preset_section), 0);
    // Taken before the last entry joins the list, which must never be mistaken for a section.
    app.settings.preset_section = WindowText(controls.presets);
    // The box is made without CBS_SORT, so the entry lands at the end, where is_more_resolutions
    // looks for it.
    ComboBox_AddString(controls.presets, "More Resolutions ...");
    ComboBox_SetCurSel(controls.presets, controls.selected_preset);
}

void FocusCommandLineBox() {
    SetFocus(controls.command_line);
    // Selects the whole text, so that typing replaces it.
    Edit_SetSel(controls.command_line, 0, -1);
}

void StoreBandWidths() {
    for (int id = 0; id < toolbar_band_count; ++id) {
        REBARBANDINFO info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_SIZE;
        // The user may have moved the bands, so the identifier has to be turned into the present
        // position. For a band never made, such as help without images, this gives -1, the next
        // request fails and the saved width stays.
        const LRESULT index = SendMessage(controls.rebar, RB_IDTOINDEX, id, 0);
        if (SendPointer(controls.rebar, RB_GETBANDINFO, index, &info))
            app.settings.band_widths[id] = static_cast<int>(info.cx);
    }
}

bool HandleToolbarCommand(HWND control, int notification) {
    // Commands from menus and accelerators carry no control; without this test they would match a
    // box not yet created, whose handle is null too.
    if (control == nullptr) return false;
    if (control == controls.command_line && notification == EN_CHANGE) app.settings.command_line = WindowText(control);
    if (control == controls.presets && notification == CBN_CLOSEUP) controls.preset_list_was_open = true;
    if (control == controls.presets && notification == CBN_SELCHANGE) preset_changed();
    // True for any notification from the two boxes, even those that change nothing here.
    return control == controls.command_line || control == controls.presets;
}

// The tooltip control asks in ANSI or wide form, so both are answered. The request counts as
// handled even when tooltips are switched off and no text was given.
bool HandleTooltipRequest(NMHDR& header) {
    if (header.code == TTN_GETDISPINFOA) answer_tooltip(reinterpret_cast<NMTTDISPINFOA&>(header));
    if (header.code == TTN_GETDISPINFOW) answer_tooltip(reinterpret_cast<NMTTDISPINFOW&>(header));
    return header.code == TTN_GETDISPINFOA || header.code == TTN_GETDISPINFOW;
}

}  // namespace corvel::gui
