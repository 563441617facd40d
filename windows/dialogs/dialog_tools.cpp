/*
 * Connects Windows dialog messages to Dialog objects and draws the lines of owner-drawn lists.
 * Dialog::run passes the object through DialogBoxParam to the static procedure, which stores it in
 * the window at WM_INITDIALOG and from then on hands messages to answer, which calls the virtual
 * methods. Until the object is stored, opening_dialog stands in for it when a list asks for its
 * line height. TextListDialog, run by ShowTextList, fits itself to its text and draws through
 * DrawListItem.
 */
#include "dialogs/dialog_tools.h"

#include <windowsx.h>

#include <utility>

#include "app/application.h"
#include "logic/paths.h"
#include "platform/window_tools.h"
#include "resources/resource.h"
#include "views/message_window.h"

namespace corvel::gui {
namespace {

constexpr std::string_view rule_start = "----------------";

void widen(HWND window, int change) {
    const Size size = SizeOf(WindowRect(window));
    SetWindowPos(window, nullptr, 0, 0, size.width + change, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Widens list and dialog by the same amount, so the margins around the list stay as they were. For
// 40 columns of 8 pixels, a frame of 20 and a list 300 wide, the change is 42 * 8 + 20 - 300 = 56,
// and the button moves right by 28, keeping its place relative to the middle. A negative change
// shrinks both.
void FitDialogToText(HWND dialog, HWND list, int columns) {
    const int frame = GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
    const int change = (columns + 2) * ListFont().character_width + frame - SizeOf(WindowRect(list)).width;
    widen(list, change);
    widen(dialog, change);
    const HWND button = GetDlgItem(dialog, IDOK);
    POINT place{WindowRect(button).left, WindowRect(button).top};
    // SetWindowPos places a child in its parent's client coordinates, so the screen position has
    // to be converted first.
    ScreenToClient(dialog, &place);
    SetWindowPos(button, nullptr, place.x + change / 2, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The dialog being opened, which is asked for its list's line height before it has a window.
thread_local const Dialog* opening_dialog = nullptr;

class TextListDialog final : public Dialog {
public:
    TextListDialog(const std::string& title, const std::vector<std::string>& lines, int columns, int line_height)
        : title_(title), lines_(lines), columns_(columns), line_height_(line_height) {}

private:
    void open() override {
        SetWindowText(window(), title_.c_str());
        FitDialogToText(window(), control(IDC_TEXT_LIST), columns_);
        for (const std::string& line : lines_) ListBox_AddString(control(IDC_TEXT_LIST), line.c_str());
    }

    void command(int id, int) override {
        if (id == IDOK) accept();
    }

    void draw_item(const DRAWITEMSTRUCT& item) override { DrawListItem(item, ListStyle::Text); }
    int item_height() const override { return line_height_; }

    // References suffice because the dialog is modal: run returns only once it has closed, while
    // the arguments of ShowTextList still exist.
    const std::string& title_;
    const std::vector<std::string>& lines_;
    int columns_;
    int line_height_;
};

}  // namespace

bool Dialog::run(int template_id, HWND owner) {
    // The previous value is put back afterwards, so a dialog opened from within another one leaves
    // the outer entry intact.
    const Dialog* const outer = std::exchange(opening_dialog, this);
    // DialogBoxParam returns 0 or -1 when it fails, so comparing with TRUE makes a failure count
    // as not accepted.
    const bool accepted = DialogBoxParam(app.instance, MAKEINTRESOURCE(template_id), owner, procedure,
                                         reinterpret_cast<LPARAM>(this)) == TRUE;
    opening_dialog = outer;
    return accepted;
}

int Dialog::item_height() const {
    return ListFont().line_height;
}

std::string Dialog::text(int id) const {
    return WindowText(control(id));
}

INT_PTR CALLBACK Dialog::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtr(window, DWLP_USER));
    // A list asks for its line height before the dialog is initialised.
    if (message == WM_MEASUREITEM) {
        const Dialog* const asked = dialog != nullptr ? dialog : opening_dialog;
        reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight =
            asked != nullptr ? asked->item_height() : ListFont().line_height;
        return TRUE;
    }
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(window, DWLP_USER, lparam);
        dialog = reinterpret_cast<Dialog*>(lparam);
        dialog->window_ = window;
    }
    // Messages that arrive before WM_INITDIALOG find no object and get false, which leaves them to
    // Windows. WM_INITDIALOG itself goes on to answer, with window_ already set for open to use.
    return dialog != nullptr && dialog->answer(message, wparam, lparam);
}

bool Dialog::answer(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            // Runs before the centring because it may change the dialog's size, as TextListDialog
            // does.
            open();
            CentreWindow(GetWindow(window_, GW_OWNER), window_);
            FitWindowToParent(nullptr, window_);
            return !IsChild(window_, GetFocus());  // asks Windows to place the focus
        case WM_COMMAND:
            if (LOWORD(wparam) == IDCANCEL) {
                dismiss();
            } else {
                command(LOWORD(wparam), HIWORD(wparam));
            }
            return true;
        case WM_DRAWITEM:
            // An empty list sends item -1 when it gets the focus; there is no text to draw for it.
            if (const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
                static_cast<int>(item.itemID) >= 0) {
                draw_item(item);
            }
            return true;
        // The temporary Canvas lives until paint has returned.
        case WM_PAINT: paint(Canvas(window_)); return true;
        default: return false;
    }
}

void PrepareListItem(HDC context, const RECT& area, bool selected) {
    FillRect(context, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetTextColor(context, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SelectObject(context, ListFont().handle.get());
}

void DrawListItem(const DRAWITEMSTRUCT& item, ListStyle style) {
    const Canvas canvas = Canvas::borrow(item.hDC);
    PrepareListItem(canvas, item.rcItem, style == ListStyle::Paths && (item.itemState & ODS_SELECTED) != 0);
    const std::string text = ListItemText(item.hwndItem, static_cast<int>(item.itemID));
    const int character = ListFont().character_width;
    RECT area = item.rcItem;
    InflateRect(&area, -character, 0);
    if (text.starts_with(rule_start)) {
        // Leaves a thin strip in the middle of the line: with a line height of 16 the inset is 7,
        // so an item 16 pixels high gets a rule 2 pixels high.
        const int inset = ListFont().line_height / 2 - 1;
        canvas.etch({area.left, area.top + inset, area.right - character, area.bottom - inset},
                    GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    } else {
        // The width is passed to ShortenPath in whole characters: 325 pixels at 8 per character
        // make 40.
        canvas.clipped_text(area.left, area,
                            style == ListStyle::Paths ? ShortenPath(text, SizeOf(area).width / character) : text);
    }
}

void ShowTextList(HWND owner, const std::string& title, const std::vector<std::string>& lines, int columns,
                  int line_height) {
    TextListDialog(title, lines, columns, line_height).run(IDD_TEXT_LIST, owner);
}

}  // namespace corvel::gui
