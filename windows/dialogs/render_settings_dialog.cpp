// The two dialogs that come before a render: all its settings, or only its command line.

#include <windowsx.h>

#include <map>

#include "app/application.h"
#include "app/help.h"
#include "app/session.h"
#include "base/text.h"
#include "dialogs/dialog_tools.h"
#include "dialogs/dialogs.h"
#include "dialogs/file_dialogs.h"
#include "logic/paths.h"
#include "platform/files.h"
#include "platform/window_tools.h"
#include "plugins/editor.h"
#include "resources/resource.h"
#include "views/toolbar.h"

namespace corvel::gui {
namespace {

constexpr const char* help_topic = "command-line options";
constexpr int longest_typed_name = 64;

// app.region remembers the region text that was put into the command line. Once the user has
// edited it out, it must be forgotten here too.
void take_command_line(const std::string& text) {
    SetCommandLine(text);
    if (!HoldsRegion(text, app.region)) app.region.clear();
}

// Moves a freshly selected region into the command line, where the user can see it.
std::string command_line_with_pending_region() {
    // The exchange empties pending_region, so a region is appended just once and opening the
    // dialog again does not repeat it. It also becomes app.region, which take_command_line() later
    // compares with the edited text.
    const std::string& text = app.settings.command_line;
    if (app.pending_region.empty()) return text;
    app.region = std::exchange(app.pending_region, {});
    // The first character of the region is dropped when nothing stands in front of it. The test
    // above guarantees that the region is not empty, without which substr(1) would throw.
    return text.empty() ? app.region.substr(1) : text + app.region;
}

// The text is stored before EditSaveModified() is asked. If that returns false the dialog stays
// open, but the new command line is already in effect.
class CommandLineDialog final : public Dialog {
    void open() override { set_text(IDC_COMMAND_LINE, app.settings.command_line); }

    void command(int id, int) override {
        if (id == IDC_OPTIONS_HELP) ShowHelpTopic(help_topic);
        if (id == IDC_RENDER || id == IDC_RENDER_COMMAND_LINE) {
            take_command_line(text(IDC_COMMAND_LINE));
            if (EditSaveModified()) accept();
        }
    }
};

// The controls hold the working state, and store() copies all of it into the application at once.
// The preset's section list depends on the preset path, so listed_file_ and listed_time_ record
// what the list was built from and the follow_ methods rebuild it when that no longer holds.
class RenderSettingsDialog final : public Dialog {
    // The controls that show a path as folder and name.
    struct PathBoxes {
        int folder;
        int name;
    };
    static constexpr PathBoxes source{IDC_SOURCE_FOLDER, IDC_SOURCE_NAME};
    static constexpr PathBoxes preset{IDC_INI_FOLDER, IDC_INI_NAME};

    void open() override {
        for (const int id : {source.name, preset.name}) Edit_LimitText(control(id), longest_typed_name);
        open_source();
        // The order matters: list_sections() reads the path back from the boxes filled here, and
        // the stored section can be selected only once the list has been filled.
        show_path(preset, UpperCase(app.settings.preset_file));
        list_sections();
        SelectComboEntry(control(IDC_INI_SECTION), app.settings.preset_section);
        set_text(IDC_COMMAND_LINE, command_line_with_pending_region());
        SetFocus(control(IDC_COMMAND_LINE));
    }

    void open_source() {
        // A file in the editor takes precedence over the last one rendered, and all controls that
        // could change the source are then disabled. The message tab does not count as a file.
        const std::string editor_file = EditShowsMessageTab() ? "" : EditGetFilename();
        if (editor_file.empty()) {
            show_path(source, JoinPath(app.settings.last_render_folder, app.settings.last_render_name));
        } else {
            show_path(source, editor_file);
            for (const int id : {source.folder, source.name, IDC_SOURCE_DEFAULT, IDC_SOURCE_BROWSE, IDC_SOURCE_EDIT})
                disable(id);
        }
        if (!IsEditorOn()) {
            disable(IDC_SOURCE_EDIT);
            disable(IDC_INI_EDIT);
        }
    }

    void command(int id, int notification) override {
        switch (id) {
            case IDC_RENDER:
            case IDC_RENDER_COMMAND_LINE:
                store();
                if (EditSaveModified()) accept();
                break;
            // Stores the same settings as the render buttons, but closes through dismiss() instead
            // of accept() and does not ask about unsaved edits.
            case IDC_SET_ONLY:
                store();
                dismiss();
                break;
            case IDC_SOURCE_BROWSE:
                if (const auto file = AskForRenderFile(window(), text(source.folder), text(source.name)))
                    show_path(source, *file);
                break;
            case IDC_SOURCE_DEFAULT: show_path(source, app.paths.home + "SCENES\\OBJECTS\\RING.KYT"); break;
            case IDC_SOURCE_EDIT: edit(source); break;
            case IDC_INI_BROWSE: browse_for_preset(); break;
            case IDC_INI_DEFAULT: choose_preset(app.paths.home + "RENDERER\\PRESETS.INI"); break;
            // Joining with an empty name keeps the folder and clears just the name.
            case IDC_INI_CLEAR: choose_preset(JoinPath(text(preset.folder), "")); break;
            case IDC_INI_EDIT: edit(preset); break;
            case IDC_OPTIONS_HELP: ShowHelpTopic(help_topic); break;
            default: watch_boxes(id, notification);
        }
    }

    // Names are checked at every keystroke, but the preset path is followed only when a box loses
    // the focus, so half-typed paths do not cause a file to be read. Entering the section list is
    // the moment to notice that the file itself has changed.
    void watch_boxes(int id, int notification) {
        if ((id == source.name || id == preset.name) && notification == EN_CHANGE) refuse_backslash(id);
        if ((id == preset.folder || id == preset.name) && notification == EN_KILLFOCUS) follow_preset_path();
        if (id == IDC_INI_SECTION && notification == CBN_SETFOCUS) follow_preset_contents();
    }

    std::string path(PathBoxes boxes) const { return JoinPath(text(boxes.folder), text(boxes.name)); }

    void show_path(PathBoxes boxes, const std::string& path) {
        set_text(boxes.folder, FolderOf(path));
        set_text(boxes.name, FileNameWithExtension(path));
    }

    // Puts back the last name without a backslash: typing one after RING.KYT restores RING.KYT
    // with the caret at its end. If no name has been accepted yet, the map supplies an empty one.
    void refuse_backslash(int id) {
        if (std::string name = text(id); name.find('\\') == std::string::npos) {
            accepted_names_[id] = std::move(name);
        } else {
            // The copy is needed because changing the text sends EN_CHANGE, which can re-enter
            // this method and assign to the same map entry while set_text() is still using its
            // argument.
            set_text(id, std::string(accepted_names_[id]));
            Edit_SetSel(control(id), accepted_names_[id].size(), accepted_names_[id].size());
        }
    }

    void edit(PathBoxes boxes) {
        // The dialog closes only if the file could be loaded. Nothing is stored, so other changes
        // made in the boxes are dropped.
        if (EditLoadFile(path(boxes).c_str())) dismiss();
    }

    void browse_for_preset() {
        const std::optional<std::string> file = AskForIniFile(window(), app.settings.last_ini_folder);
        if (!file) return;
        app.settings.last_ini_folder = FolderOf(*file);
        choose_preset(*file);
    }

    void choose_preset(const std::string& file) {
        show_path(preset, file);
        // Text set by the program causes no EN_KILLFOCUS, so the section list has to be brought up
        // to date by hand.
        follow_preset_path();
    }

    void list_sections() {
        listed_file_ = path(preset);
        // The time is taken before the file is read. A change made during the reading then shows
        // up as a different time later, and the sections are listed again.
        listed_time_ = ModificationTime(listed_file_);
        FillSectionCombo(listed_file_, control(IDC_INI_SECTION));
    }

    void follow_preset_path() {
        if (!Equal_Ignoring_Case(path(preset), listed_file_)) list_sections();
    }

    void follow_preset_contents() {
        // Compared for equality and not for order, so that replacing the file with an older one is
        // noticed as well.
        if (ModificationTime(listed_file_) == listed_time_) return;
        // Read before the list is refilled, so that the user's choice can be selected again
        // afterwards.
        const std::string selected = text(IDC_INI_SECTION);
        list_sections();
        SelectComboEntry(control(IDC_INI_SECTION), selected);
    }

    void store() {
        ChooseSourceFile(path(source));
        // With an empty name the path is only a folder, which must not remain as the file to
        // render.
        if (text(source.name).empty()) app.source_file.clear();
        app.settings.last_ini_folder = FolderText(text(preset.folder));
        app.settings.preset_file = UpperCase(path(preset));
        app.settings.preset_section = text(IDC_INI_SECTION);
        FillPresetBox();
        take_command_line(text(IDC_COMMAND_LINE));
    }

    std::map<int, std::string> accepted_names_;
    // The file whose sections are listed, as it was then.
    std::string listed_file_;
    std::uint64_t listed_time_ = 0;
};

}  // namespace

bool ShowRenderSettingsDialog() {
    return RenderSettingsDialog().run(IDD_RENDER_SETTINGS, app.main_window);
}

bool ShowCommandLineDialog() {
    return CommandLineDialog().run(IDD_COMMAND_LINE, app.main_window);
}

}  // namespace corvel::gui
