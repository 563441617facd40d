// The engine's calls about files: the INI files it starts from, its permissions, and the records of the render.

#include "app/application.h"
#include "base/file_location.h"
#include "base/frontend_hooks.h"
#include "base/outside_calls.h"
#include "base/text.h"
#include "logic/bitmap_file.h"
#include "logic/paths.h"
#include "options/ini_reader.h"
#include "options/render_options.h"
#include "platform/files.h"
#include "rendering/io_restrictions.h"
#include "rendering/render_state.h"
#include "rendering/rerun_files.h"

namespace corvel {

using namespace gui;

namespace {

// The engine has not yet completed the output name.
bool can_continue_insert_menu_picture() {
    // An empty name, or one that ends with a folder, gets the scene's base name, and a missing
    // extension becomes .bmp.
    std::string path = options.output_file_name;
    if (FileNameWithExtension(path).empty()) path += options.scene_base_name;
    if (!Has_Extension(path)) path += ".bmp";
    // Only the headers are read. A file that cannot be read is judged as an empty one.
    return CheckContinueBitmap(ReadFileBytes(path, bitmap_headers_size).value_or(""), {options.width, options.height});
}

bool is_own_temporary_file(const std::string& path) {
    const RenderRequest& request = render.request;
    return request.is_built_in() &&
           (Equal_Ignoring_Case(path, request.own_ini) || Equal_Ignoring_Case(path, request.own_scene));
}

}  // namespace

void Frontend_Read_INI_File(const std::string& path) {
    const OutsideCall outside;
    Apply_Ini_File(path);
}

void Frontend_Read_Default_INI() {
    const OutsideCall outside;
    if (!render.request.skip_default_ini) Apply_Ini_File(render.default_ini);
}

void Frontend_Pre_Render() {
    const OutsideCall outside;
    WriteRerunInfo();
    if (render.request.kind == RenderKind::InsertMenuImage && !can_continue_insert_menu_picture()) {
        options.continue_trace = false;
    }
}

bool Frontend_Allow_Read(const std::string& path, FileKind) {
    const OutsideCall outside;
    // Reads are limited only under ReadAndWrite. IsPathPermitted stands last because it may put a
    // box before the user and report a fatal error, which must not happen when a simpler test
    // already allows the file.
    return app.settings.io_restrictions != IoRestrictions::ReadAndWrite || is_own_temporary_file(path) ||
           IsPathPermitted(path, Access::Read);
}

bool Frontend_Allow_Write(const std::string& path, FileKind) {
    const OutsideCall outside;
    // Writes are limited under every setting but None. LoadIoRestrictions lists the rerun folder
    // as never writable, so the program's own records need this exception to be written there.
    return app.settings.io_restrictions == IoRestrictions::None || IsWritingRerunInfo() ||
           IsPathPermitted(path, Access::Write);
}

}  // namespace corvel
