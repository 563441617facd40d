// The list of filed renders, from which one can be repeated or its statistics shown.

#include <windowsx.h>

#include <sstream>

#include "app/application.h"
#include "app/help.h"
#include "dialogs/dialog_tools.h"
#include "dialogs/dialogs.h"
#include "platform/window_tools.h"
#include "rendering/render_control.h"
#include "rendering/rerun_files.h"
#include "resources/resource.h"
#include "views/message_window.h"

namespace corvel::gui {
namespace {

constexpr int statistics_columns = 76;

// In characters from the right edge.
constexpr int time_column = 45;
constexpr int date_column = 25;

// Draws one line as three columns, split at the tabs in the item's text. A line with fewer fields
// leaves the remaining columns blank, and further fields are ignored.
void DrawRerunItem(const DRAWITEMSTRUCT& item) {
    const Canvas canvas = Canvas::borrow(item.hDC);
    const RECT& area = item.rcItem;
    PrepareListItem(canvas, area, (item.itemState & ODS_SELECTED) != 0);
    const int character = ListFont().character_width;
    // Four edges bound three columns, and each column is clipped one character before the next
    // edge. In an area from 0 to 600 with characters 8 wide, the edges are 8, 240, 400 and 608, so
    // the columns end at 232, 392 and 600.
    const LONG starts[] = {area.left + character, area.right - time_column * character,
                           area.right - date_column * character, area.right + character};
    std::istringstream columns(ListItemText(item.hwndItem, static_cast<int>(item.itemID)));
    std::string text;
    for (std::size_t i = 0; i + 1 < std::size(starts) && std::getline(columns, text, '\t'); ++i) {
        canvas.clipped_text(starts[i], {starts[i], area.top, starts[i + 1] - character, area.bottom}, text);
    }
}

class RerunDialog final : public Dialog {
public:
    // The number of the selected line's file.
    std::optional<int> chosen;

private:
    void open() override {
        for (const auto& [number, record] : FiledRenders()) {
            // The file number travels with the line as item data, so a line's position need not
            // match its number.
            ListBox_SetItemData(list(), ListBox_AddString(list(), RerunListLine(record).c_str()), number);
        }
        ListBox_SetCurSel(list(), 0);
        if (IsRendering()) disable(IDC_RERUN_RENDER);
    }

    void command(int id, int notification) override {
        if (id == IDC_LIST_HELP) ShowHelpTopic("Rerun");
        const int selected = ListBox_GetCurSel(list());
        // With an empty list nothing is selected, and neither button does anything.
        if (selected == LB_ERR) return;
        // Updated at every notification while a line is selected, even if the dialog is then
        // cancelled. ShowRerunDialog() therefore returns it only when run() succeeds.
        chosen = static_cast<int>(ListBox_GetItemData(list(), selected));
        const bool wants_render = id == IDC_RERUN_RENDER || (id == IDC_RERUN_LIST && notification == LBN_DBLCLK);
        // Tested again because a double-click does not go through the button that open() disables
        // during a render.
        if (wants_render && !IsRendering()) accept();
        if (id == IDC_RERUN_STATISTICS) {
            const IniFile file(FiledRerunPath(app.paths.rerun_folder, *chosen));
            ShowTextList(window(), "Render Statistics", ListRerunStatLines(file), statistics_columns,
                         ListFont().line_height);
        }
    }

    void draw_item(const DRAWITEMSTRUCT& item) override { DrawRerunItem(item); }

    HWND list() const { return control(IDC_RERUN_LIST); }
};

}  // namespace

std::optional<int> ShowRerunDialog() {
    RerunDialog dialog;
    return dialog.run(IDD_RERUN, app.main_window) ? dialog.chosen : std::nullopt;
}

}  // namespace corvel::gui
