// What a run may read and write. Options come from the user and may name any file. A scene may come from anybody, so
// the files it writes must lie below the current folder or the output folder.

#include "base/file_location.h"
#include "base/frontend_hooks.h"
#include "base/streams.h"
#include "host.h"
#include "options/render_options.h"

namespace corvel {
namespace {

// Ends in a separator.
std::optional<std::string> real_folder(const std::string& folder) {
    std::optional<std::string> real = Real_Path(folder.empty() ? "." : folder);
    if (real && !real->ends_with(path_separator)) *real += path_separator;
    return real;
}

// The folder in which writing to the path would leave the data.
std::optional<std::string> landing_folder(const std::string& path) {
    if (!Folder_Entry_Exists(path)) return real_folder(Split_Path(path).directory);
    const std::optional<std::string> file = Real_Path(path);
    return file ? std::optional(Split_Path(*file).directory) : std::nullopt;
}

bool lies_below(const std::string& folder, const std::string& root) {
    const std::optional<std::string> real_root = real_folder(root);
    return real_root && folder.starts_with(*real_root);
}

}  // namespace

bool Frontend_Allow_Read(const std::string&, FileKind) {
    return true;
}

bool Frontend_Allow_Write(const std::string& path, FileKind kind) {
    const bool named_by_scene = kind == FileKind::UserData || kind == FileKind::Cache;
    if (!named_by_scene) return true;

    const std::optional<std::string> folder = landing_folder(path);
    if (folder && (lies_below(*folder, ".") || lies_below(*folder, options.output_directory))) return true;
    const PathParts parts = Split_Path(path);
    Stream_Printf(Stream::Fatal, "I/O restriction prohibits write access to '%s' for '%s'.\n",
                  folder.value_or(parts.directory).c_str(), parts.name.c_str());
    return false;
}

}  // namespace corvel
