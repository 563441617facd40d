// What the dialogs have in common: running one, reading and setting its controls, and drawing the lines of its list.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace corvel::gui {

// A dialog is a class that answers the messages it cares about.
class Dialog {
public:
    // Opens it centred over its owner. Returns whether it was closed by accept.
    bool run(int template_id, HWND owner);

protected:
    virtual ~Dialog() = default;

    virtual void open() = 0;
    // Cancel closes the dialog and never arrives here.
    virtual void command(int id, int notification) = 0;
    virtual void draw_item(const DRAWITEMSTRUCT&) {}
    virtual void paint(HDC) {}
    // Of the lines of an owner-drawn list; asked before open.
    virtual int item_height() const;

    void accept() const { EndDialog(window_, TRUE); }
    void dismiss() const { EndDialog(window_, FALSE); }

    HWND window() const { return window_; }
    HWND control(int id) const { return GetDlgItem(window_, id); }
    std::string text(int id) const;
    void set_text(int id, const std::string& text) const { SetDlgItemText(window_, id, text.c_str()); }
    bool is_checked(int id) const { return IsDlgButtonChecked(window_, id) == BST_CHECKED; }
    void set_checked(int id, bool checked) const { CheckDlgButton(window_, id, checked ? BST_CHECKED : BST_UNCHECKED); }
    void disable(int id) const { EnableWindow(control(id), FALSE); }

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool answer(UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
};

// Fills an item's background and sets the font and colours for its text.
void PrepareListItem(HDC context, const RECT& area, bool selected);

enum class ListStyle { Text, Paths };
// Text is never shown as selected; paths are shortened to fit.
void DrawListItem(const DRAWITEMSTRUCT& item, ListStyle style);

// A dialog that only shows lines of up to `columns` characters, each `line_height` pixels high.
void ShowTextList(HWND owner, const std::string& title, const std::vector<std::string>& lines, int columns,
                  int line_height);

}  // namespace corvel::gui
