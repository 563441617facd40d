/*
 * Takes Windows paths apart and puts them together, accepting both kinds of slash. SplitPath is
 * the base for file types, file names and folders; its three parts joined again give the path
 * unchanged. CompletePath and ShortenPath instead look at how a path begins: with a drive, a
 * server, a single separator or a plain name.
 */
#include "logic/paths.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace corvel::gui {
namespace {

constexpr std::string_view separators = "\\/";
constexpr std::size_t drive_length = 2;  // "C:"
constexpr std::size_t root_length = 3;   // "C:\"

constexpr std::pair<std::string_view, FileType> types_by_extension[] = {
    {".kyt", FileType::Scene}, {".inc", FileType::Scene}, {".ini", FileType::Ini},
    {".ppm", FileType::Ppm},   {".pgm", FileType::Pgm},   {".pbm", FileType::Pbm},
    {".png", FileType::Png},   {".gif", FileType::Gif},   {".bmp", FileType::Bmp},
};

bool separator_at(std::string_view path, std::size_t index) {
    return index < path.size() && separators.find(path[index]) != std::string_view::npos;
}

// "C:name" passes as well; has_drive_root also asks for the separator after the colon.
bool has_drive(std::string_view path) {
    return path.size() >= drive_length && To_Upper(path[0]) >= 'A' && To_Upper(path[0]) <= 'Z' && path[1] == ':';
}

bool has_drive_root(std::string_view path) {
    return has_drive(path) && separator_at(path, drive_length);
}

// "C:" or "\\server\share".
std::string_view volume_of(std::string_view path) {
    if (has_drive(path)) return path.substr(0, drive_length);
    // The search starts behind the two leading separators. For "\\srv\pics\a" it stops after
    // "srv", the next one stops after "pics", and "\\srv\pics" is returned. With nothing after the
    // share, the whole path is the volume.
    const std::size_t after_server = path.find_first_of(separators, 2);
    if (after_server == std::string_view::npos) return path;
    return path.substr(0, path.find_first_of(separators, after_server + 1));
}

}  // namespace

FileType FileTypeOfName(std::string_view path) {
    const std::string extension = SplitPath(path).extension;
    for (const auto& [known, type] : types_by_extension) {
        if (Equal_Ignoring_Case(extension, known)) return type;
    }
    return FileType::Other;
}

bool IsRenderable(std::string_view path) {
    const FileType type = FileTypeOfName(path);
    return type == FileType::Scene || type == FileType::Ini;
}

PathParts SplitPath(std::string_view path) {
    const std::size_t separator = path.find_last_of(separators);
    const std::size_t start = separator == std::string_view::npos ? 0 : separator + 1;
    const std::string_view file = path.substr(start);
    // Without a dot rfind gives npos, the largest value, which min turns into an empty extension.
    // Only the file part is searched, so the dot in "C:\v1.2\scene" does not count.
    const std::size_t dot = std::min(file.rfind('.'), file.size());
    return {std::string(path.substr(0, start)), std::string(file.substr(0, dot)), std::string(file.substr(dot))};
}

std::string FileNameWithExtension(std::string_view path) {
    const PathParts parts = SplitPath(path);
    return parts.name + parts.extension;
}

std::string FolderText(std::string_view folder) {
    // "C:" without its separator would mean the current folder of that drive, not its root.
    const bool is_root = folder.size() == root_length && has_drive_root(folder);
    if (!is_root && folder.size() > 1 && separator_at(folder, folder.size() - 1)) folder.remove_suffix(1);
    return std::string(folder);
}

std::string FolderOf(std::string_view path) {
    return FolderText(SplitPath(path).folder);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // An empty folder gets no separator, which would turn a relative name into one at the root.
    if (!folder.empty() && !separator_at(folder, folder.size() - 1)) path += '\\';
    return path.append(name);
}

std::string CompletePath(std::string_view path, std::string_view current_folder) {
    const bool on_server = separator_at(path, 0) && separator_at(path, 1);
    // This must come before the test for a single separator, which a server path would pass too.
    // "C:name" is returned as it is.
    if (path.empty() || has_drive(path) || on_server) return std::string(path);
    // "\art\a.kyt" with the current folder "D:\work" becomes "D:\art\a.kyt".
    if (separator_at(path, 0)) return std::string(volume_of(current_folder)).append(path);
    return JoinPath(current_folder, path);
}

std::string ShortenPath(std::string_view path, std::size_t room) {
    constexpr std::string_view gap = "...";
    constexpr std::size_t head_length = root_length + gap.size();
    // With room for 12, "C:\pictures\old\a.png" becomes "C:\...\a.png": six characters of head and
    // the last six of the path. A room of six or less returns the path whole, which also keeps the
    // subtraction below from wrapping round.
    if (path.size() <= room || room <= head_length || !has_drive_root(path)) return std::string(path);
    return std::string(path.substr(0, root_length)).append(gap).append(path.substr(path.size() - (room - head_length)));
}

}  // namespace corvel::gui
