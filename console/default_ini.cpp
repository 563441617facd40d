// Finds and reads the installation's corvel.ini. It is looked for from the program's own place and never in the current
// folder: an INI file can hold commands.

#include "base/file_location.h"
#include "base/frontend_hooks.h"
#include "base/messages.h"
#include "host.h"
#include "options/ini_reader.h"
#include "options/option_table.h"
#include "options/receive_options.h"

namespace corvel {
namespace {

constexpr const char* ini_name = "corvel.ini";

bool is_absolute(const std::string& path) {
    return path.starts_with('/') || (on_windows && (path.starts_with('\\') || path.find(':') == 1));
}

void anchor_library_paths(KYTMSObject& object, const std::string& folder) {
    const std::vector<std::string> paths = KYTMSObject_GetStrings(object, "LibP");
    KYTMSObject_Set(object, "LibP", {});
    for (const std::string& path : paths)
        KYTMSAttrList_Append(object, "LibP", {is_absolute(path) ? path : folder + path});
}

void apply_ini_file_in(const std::string& folder) {
    const std::string path = folder + ini_name;
    KYTMSObject object = KYTMSObject_New(options_class);
    if (Read_Ini_File(path, object) != KYTMSResult::Ok) Report_Error("Cannot open ini file %s.", path.c_str());
    anchor_library_paths(object, folder);
    Receive_RenderOptions(object);
}

}  // namespace

void Frontend_Read_Default_INI() {
    const std::string program_folder = Split_Path(Executable_Path()).directory;
    if (program_folder.empty()) return;
    for (const std::string& folder : {program_folder, program_folder + CORVEL_DATA_FOLDER}) {
        if (Is_File(folder + ini_name)) return apply_ini_file_in(folder);
    }
}

}  // namespace corvel
