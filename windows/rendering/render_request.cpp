#include "rendering/render_request.h"

#include "app/application.h"
#include "logic/paths.h"
#include "logic/picture_geometry.h"
#include "logic/rerun_records.h"
#include "platform/files.h"
#include "views/message_window.h"

namespace corvel::gui {
namespace {

using Arguments = std::vector<std::string>;

void add_words(Arguments& arguments, const std::string& text) {
    for (std::string& word : SplitCommandLine(text)) arguments.push_back(std::move(word));
}

bool add_file(Arguments& arguments, const char* key, const std::string& path, const std::string& section = {}) {
    if (!IsPlainFileName(path + section)) {
        MessagePrintf("Error : '%s' is not a possible file name.\n", CleanText(path + section).c_str());
        return false;
    }
    arguments.push_back(FileArgument(key, path, section));
    return true;
}

bool add_rerun(Arguments& arguments, const RenderRequest& request) {
    const std::string& folder = app.paths.rerun_folder;
    const std::string path = request.rerun == current_rerun ? CurrentRerunPath(folder)
                                                            : FiledRerunPath(folder, request.rerun - first_filed_rerun);
    IniFile file(path);
    const std::optional<RerunRecord> record = ReadRerunRecord(file);
    if (!record) {
        MessagePrintf("Error : Specified rerun information not found.\n");
        return false;
    }
    // The recorded render may itself have been a continuation.
    file.write("Renderer", "Continue_Trace", "Off");
    file.flush();
    MessagePrintf("%s file '%s' using rerun information.\n", request.resume ? "Continuing" : "Rendering",
                  record->input_file.c_str());
    if (!record->folder.empty()) {
        SetCurrentDirectory(record->folder.c_str());
        MessagePrintf("Render directory is '%s'.\n", record->folder.c_str());
    }
    arguments.push_back(FileArgument("Include_Ini", path, "[Renderer]"));
    if (request.resume) arguments.emplace_back("+c");
    return true;
}

bool add_preset(Arguments& arguments) {
    const std::string& file = app.settings.preset_file;
    const std::string& section = app.settings.preset_section;
    if (FileNameWithExtension(file).empty()) return true;
    const std::string remark = section.empty() ? "" : ", section is '" + section + "'";
    MessagePrintf("Preset INI file is '%s'%s.\n", file.c_str(), remark.c_str());
    return add_file(arguments, "Include_INI", file, section);
}

bool add_source(Arguments& arguments) {
    if (app.source_file.empty()) return true;
    app.source_file = MakeAbsolutePath(app.source_file);
    const std::string& file = app.source_file;
    MessagePrintf("Preset source file is '%s'.\n", file.c_str());
    if (!IsRenderable(file)) {
        MessagePrintf("Corvel for Windows doesn't recognize this file type ; assuming KYT source.\n");
    }
    SetCurrentDirectory(FolderOf(file).c_str());
    return add_file(arguments, FileTypeOfName(file) == FileType::Ini ? "Include_INI" : "Input_File_Name", file);
}

bool add_files(Arguments& arguments, const RenderRequest& request) {
    if (request.rerun != no_rerun) return add_rerun(arguments, request);
    if (request.is_built_in()) {
        return add_file(arguments, "Include_Ini", request.own_ini) &&
               add_file(arguments, "Input_File_Name", request.own_scene);
    }
    return add_preset(arguments) && (request.skip_source || add_source(arguments));
}

void add_command_line(Arguments& arguments, const RenderRequest& request) {
    const std::string& text = app.settings.command_line;
    if (app.debugging) MessagePrintf("Input command line is '%s'\n", text.c_str());
    if (!text.empty() && !request.is_built_in()) MessagePrintf("Rendering using command line '%s'.\n", text.c_str());
    add_words(arguments, text);

    // A region lasts for the one render it was selected for, unless it has become part of the command line.
    if (HoldsRegion(text, app.region)) return;
    const std::string region = std::exchange(app.region, {});
    if (!request.selected_region) return;
    MessagePrintf("Selected render region is '%s'.\n", region.c_str());
    add_words(arguments, region);
}

void print_arguments(const Arguments& arguments) {
    std::string all;
    for (std::size_t i = 1; i < arguments.size(); ++i) all += arguments[i] + ' ';
    MessagePrintf("Extra command string is '%s'\n%zu arguments parsed\n", all.c_str(), arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) MessagePrintf("  arg %zu is '%s'\n", i, arguments[i].c_str());
}

}  // namespace

std::optional<Arguments> PrepareEngineArguments(const RenderRequest& request) {
    Arguments arguments = {ProgramPath()};
    if (request.kind == RenderKind::InsertMenuImage) {
        SetCurrentDirectory((app.paths.home + "Insert Menu").c_str());
        add_words(arguments, "Images.ini[" + std::to_string(request.insert_menu_entry) + "] +fs +c");
        return arguments;
    }
    if (!add_files(arguments, request)) return std::nullopt;
    add_command_line(arguments, request);
    if (app.debugging) print_arguments(arguments);
    return arguments;
}

}  // namespace corvel::gui
