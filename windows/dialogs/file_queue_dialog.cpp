// The dialog that edits the file queue. Nothing changes until OK is pressed.

#include <windowsx.h>

#include "app/application.h"
#include "app/file_queue.h"
#include "app/help.h"
#include "base/messages.h"
#include "base/scoped_value.h"
#include "dialogs/dialog_tools.h"
#include "dialogs/dialogs.h"
#include "dialogs/file_dialogs.h"
#include "logic/paths.h"
#include "platform/window_tools.h"
#include "resources/resource.h"

namespace corvel::gui {
namespace {

// The list box itself is the working copy of the queue. open() fills it from QueuedFiles(), the
// buttons edit only its lines, and store() reads them back in list order when OK is pressed.
class FileQueueDialog final : public Dialog {
    void open() override {
        for (const std::string& file : QueuedFiles()) ListBox_AddString(list(), file.c_str());
        show_count("has");
        set_checked(IDC_QUEUE_RELOAD, MainIni().flag("FileQueue", "ReloadOnStartup", false));
        set_checked(IDC_QUEUE_AUTO_RENDER, app.settings.auto_render);
    }

    void command(int id, int) override {
        if (id == IDC_QUEUE_ADD) AddFilesToQueue();
        if (id == IDC_QUEUE_REMOVE) remove_selected();
        if (id == IDC_QUEUE_ADD || id == IDC_QUEUE_REMOVE) show_count("will have");
        if (id == IDC_LIST_HELP) ShowHelpTopic("File Queue");
        if (id == IDOK) {
            store();
            accept();
        }
    }

    void draw_item(const DRAWITEMSTRUCT& item) override { DrawListItem(item, ListStyle::Paths); }

    HWND list() const { return control(IDC_QUEUE_LIST); }
    int count() const { return ListBox_GetCount(list()); }

    // With one line this gives "Queue has 1 entry", with three and the other verb "Queue will have
    // 3 entries".
    void show_count(const char* verb) const {
        set_text(IDC_QUEUE_COUNT, String_Printf("Queue %s %d entr%s", verb, count(), count() == 1 ? "y" : "ies"));
    }

    bool has_room() const {
        if (count() < static_cast<int>(file_queue_capacity)) return true;
        MessageBox(window(), "File queue is full", "Cannot add any more files!", MB_ICONWARNING);
        return false;
    }

    void AddFilesToQueue() const {
        if (!has_room()) return;
        // Room is tested again before each file, because one selection can fill the list part-way.
        // With one place left and three files chosen, the first is added and the second brings up
        // the warning and ends the loop. The folder is remembered at once, whether or not OK
        // follows.
        for (const std::string& file : AskForQueueFiles(window(), app.settings.last_queue_folder)) {
            app.settings.last_queue_folder = FolderOf(file);
            if (!has_room()) return;
            ListBox_AddString(list(), file.c_str());
        }
    }

    void remove_selected() const {
        const int selected = ListBox_GetCurSel(list());
        if (selected == LB_ERR) return;
        ListBox_DeleteString(list(), selected);
        ListBox_SetCurSel(list(), std::max(selected - 1, 0));
    }

    void store() const {
        app.settings.auto_render = is_checked(IDC_QUEUE_AUTO_RENDER);
        MainIni().write_number("FileQueue", "ReloadOnStartup", is_checked(IDC_QUEUE_RELOAD));
        std::vector<std::string> files;
        for (int index = 0; index < count(); ++index) files.push_back(ListItemText(list(), index));
        SetQueuedFiles(std::move(files));
    }
};

}  // namespace

void ShowFileQueueDialog() {
    // A named object, so that it lives until run() has returned; a temporary would be gone before
    // the dialog opens.
    const ScopedValue hold(file_queue_held, true);
    FileQueueDialog().run(IDD_FILE_QUEUE, app.main_window);
}

}  // namespace corvel::gui
