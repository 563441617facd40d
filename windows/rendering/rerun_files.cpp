#include "rendering/rerun_files.h"

#include "app/application.h"
#include "base/messages.h"
#include "base/scoped_value.h"
#include "base/text.h"
#include "logic/paths.h"
#include "options/ini_writer.h"
#include "options/receive_options.h"
#include "options/render_options.h"
#include "platform/files.h"
#include "rendering/render_state.h"
#include "resources/resource.h"
#include "views/menus.h"
#include "views/message_window.h"

namespace corvel::gui {
namespace {

bool writing = false;
// Set while CURRENT.INI is the record of the render in progress.
std::optional<std::time_t> start_time;

IniFile current_file() {
    return IniFile(CurrentRerunPath(app.paths.rerun_folder));
}

IniFile filed_file(int number) {
    return IniFile(FiledRerunPath(app.paths.rerun_folder, number));
}

void write_options(OutputFileStream& stream) {
    KYTMSObject object = KYTMSObject_New(options_class);
    Fill_RenderOptions(object);
    const auto write_rows = [&](bool library_paths) {
        for (const IniOptionRow& row : Option_Table()) {
            const bool second_spelling = std::string_view(row.key) == "Bits_Per_Colour";
            if (!second_spelling && (row.type == OptionType::LibraryPath) == library_paths)
                Write_INI(row, object, stream);
        }
    };
    write_rows(false);
    write_rows(true);
}

bool write_current_file(std::time_t now) {
    current_file().flush();
    const ScopedValue own_file(writing, true);
    const OutputStreamPtr stream = New_Output_Stream(CurrentRerunPath(app.paths.rerun_folder), FileKind::INI);
    if (!stream) return false;
    FileStream_Write(*stream, "[Renderer]\n");
    write_options(*stream);
    FileStream_Printf(*stream, "\n[Environment]\nDate=%s\nCurrentDirectory=%s\n", std::ctime(&now),
                      CurrentFolder().c_str());
    return FileStream_Close(*stream);
}

void write_last_render() {
    IniFile ini = MainIni();
    ini.write("LastRender", "CurrentDirectory", CurrentFolder());
    ini.write("LastRender", "SourceFile", MakeAbsolutePath(options.input_file_name));
    ini.write("LastRender", "SceneFile", options.scene_base_name);
    ini.write("LastRender", "IniOutputFile", MakeAbsolutePath(options.create_ini));
}

void RotateRerunFiles() {
    const std::optional<RerunRecord> current = ReadRerunRecord(current_file());
    const std::optional<RerunRecord> newest = ReadRerunRecord(filed_file(0));
    current_file().flush();
    for (int number = 0; number < rerun_file_count; ++number) filed_file(number).flush();
    FileCurrentRerun(app.paths.rerun_folder,
                     current && newest && Equal_Ignoring_Case(current->input_file, newest->input_file));
}

std::string scene_name(const RerunRecord& record) {
    return MenuText(FileNameWithExtension(record.input_file));
}

void append_unfinished_render(HMENU menu, const RerunRecord& record) {
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, CMD_RERUN_CURRENT, ("Rer&un " + scene_name(record)).c_str());
    if (record.output_to_file == true) {
        AppendMenu(menu, MF_STRING, CMD_CONTINUE, ("&Continue " + scene_name(record)).c_str());
    } else if (record.output_to_file == false) {
        AppendMenu(menu, MF_STRING | MF_GRAYED, CMD_CONTINUE, "&Continue not available (no output file)");
    }
}

}  // namespace

void WriteRerunInfo() {
    if (render.request.is_built_in()) return;
    const std::time_t now = std::time(nullptr);
    if (write_current_file(now)) {
        start_time = now;
        IniFile file = current_file();
        WriteRerunStatistics(file, now, std::nullopt, {});
    } else {
        MessagePrintf("Cannot open file %s to write rerun information\r\n",
                      CurrentRerunPath(app.paths.rerun_folder).c_str());
    }
    write_last_render();
}

bool IsWritingRerunInfo() {
    return writing;
}

void CloseRerunInfo(bool finished) {
    const std::optional<std::time_t> start = std::exchange(start_time, std::nullopt);
    if (!start) return;
    IniFile file = current_file();
    WriteRerunStatistics(file, *start, finished ? std::optional(std::time(nullptr)) : std::nullopt,
                         render.report.statistics.lines());
    if (finished) RotateRerunFiles();
}

std::vector<std::pair<int, RerunRecord>> FiledRenders() {
    std::vector<std::pair<int, RerunRecord>> renders;
    for (int number = 0; number < rerun_file_count; ++number) {
        if (std::optional<RerunRecord> record = ReadRerunRecord(filed_file(number)))
            renders.emplace_back(number, *record);
    }
    return renders;
}

bool CanContinueRender() {
    const std::optional<RerunRecord> record = ReadRerunRecord(current_file());
    return record && record->output_to_file == true;
}

void BuildRerunMenu() {
    const HMENU menu = PopupMenu(Popup::Rerun);
    ClearMenu(menu);
    AppendMenu(menu, MF_STRING, CMD_RERUN_DIALOG, "Rerun &Dialog");
    if (const std::optional<RerunRecord> record = ReadRerunRecord(current_file()))
        append_unfinished_render(menu, *record);
    unsigned hot_key = 0;
    for (const auto& [number, record] : FiledRenders()) {
        if (hot_key == 0) AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        const std::string text = String_Printf("&%X - %s", hot_key++, scene_name(record).c_str());
        AppendMenu(menu, MF_STRING, CMD_RERUN_FIRST + number, text.c_str());
    }
}

}  // namespace corvel::gui
