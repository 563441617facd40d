/*
 * Turns a name from a scene or an option into the path of a readable file. Candidates are built as
 * folder, name and ending, and the first readable one wins; the current folder comes before the
 * listed ones. Opening a file goes through the same search, except for "stdin". The path helpers
 * split at the last separator and keep it with the folder, so joining the parts restores the path.
 */
#include "base/file_location.h"

#include <algorithm>

#include "base/messages.h"
#include "base/text.h"

namespace corvel {
namespace {

constexpr std::string_view separators = on_windows ? "\\/" : "/";

// The order counts: earlier endings win, and the first one appears in the message about a missing
// file. Both spellings are listed because file systems may tell upper case from lower.
std::vector<std::string> extensions_of(FileKind kind) {
    switch (kind) {
        case FileKind::Targa: return {".tga", ".TGA"};
        case FileKind::PNG: return {".png", ".PNG"};
        case FileKind::PPM: return {".ppm", ".PPM"};
        case FileKind::PGM: return {".pgm", ".PGM"};
        case FileKind::GIF: return {".gif", ".GIF"};
        case FileKind::IFF: return {".iff", ".IFF"};
        case FileKind::JPEG: return {".jpg", ".JPG", ".jpeg", ".JPEG"};
        case FileKind::TIFF: return {".tif", ".TIF", ".tiff", ".TIFF"};
        case FileKind::BMP: return {".bmp", ".BMP"};
        case FileKind::Scene: return {".kyt", ".KYT"};
        case FileKind::Include: return {".inc", ".INC"};
        case FileKind::INI: return {".ini", ".INI"};
        case FileKind::CSV: return {".csv", ".CSV"};
        case FileKind::Text: return {".txt", ".TXT"};
        case FileKind::Density: return {".df3", ".DF3"};
        case FileKind::Cache: return {".rca", ".RCA"};
        case FileKind::Log: return {".log", ".LOG"};
        case FileKind::Font: return {".ttf", ".TTF"};
        case FileKind::Unknown:
        case FileKind::UserData: break;
    }
    return {};
}

// What is appended to the name, in turn. The last is always "".
std::vector<std::string> endings_to_try(const std::string& name, FileKind kind) {
    std::vector<std::string> endings = Has_Extension(name) ? std::vector<std::string>{} : extensions_of(kind);
    // Keeps the list from being empty, which `front()` in Locate_File relies on. For an include
    // file, "shapes" gives ".inc", ".INC" and "", while "shapes.inc" gives only "".
    endings.emplace_back();
    return endings;
}

// An empty folder stays empty, since a separator alone would mean the root. "C:" also stays as it
// is, because "C:\" is the root of the drive and not its current folder.
std::string as_prefix(const std::string& folder) {
    if (folder.empty() || separators.find(folder.back()) != std::string_view::npos) return folder;
    const bool drive_only = on_windows && folder.back() == ':';
    return drive_only ? folder : folder + path_separator;
}

// All endings are tried in one folder before the next folder, so "shapes.INC" in the current
// folder beats "shapes.inc" in a library folder.
std::optional<std::string> search(const std::string& name, FileKind kind, std::span<const std::string> folders) {
    const std::vector<std::string> endings = endings_to_try(name, kind);
    const auto search_folder = [&](const std::string& folder) -> std::optional<std::string> {
        const std::string stem = as_prefix(folder) + name;
        for (const std::string& ending : endings) {
            if (Is_Readable_File(stem + ending)) return stem + ending;
        }
        return std::nullopt;
    };

    if (auto path = search_folder("")) return path;
    for (const std::string& folder : folders) {
        if (auto path = search_folder(folder)) return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Locate_File(const std::string& name, FileKind kind, IfMissing if_missing,
                                       std::span<const std::string> folders) {
    std::optional<std::string> path = search(name, kind, folders);
    // Tried only after the literal name has failed, because outside Windows a backslash is a legal
    // character in a file name.
    if (!path && !on_windows && name.find('\\') != std::string::npos) {
        // Scenes written on Windows name their files with backslashes.
        std::string with_slashes = name;
        std::ranges::replace(with_slashes, '\\', '/');
        path = search(with_slashes, kind, folders);
    }
    if (!path && if_missing == IfMissing::Report) {
        Report_Possible_Error("Could not find file '%s%s'", name.c_str(), endings_to_try(name, kind).front().c_str());
    }
    return path;
}

InputStreamPtr Locate_Open_Input_File(const std::string& name, FileKind kind, IfMissing if_missing,
                                      std::span<const std::string> folders) {
    // Any spelling of "stdin" skips the search, so a file of that name is not found here without a
    // folder in front.
    if (Equal_Ignoring_Case(name, "stdin")) return New_Input_Stream(name, kind);
    const std::optional<std::string> path = Locate_File(name, kind, if_missing, folders);
    return path ? New_Input_Stream(*path, kind) : nullptr;
}

bool Has_Extension(std::string_view name) {
    constexpr std::size_t longest_extension = 3;
    const std::string last = Split_Path(name).name;
    const std::size_t dot = last.rfind('.');
    // "a.inc" and even "a." count, but "a.jpeg" has four characters after its dot and does not. As
    // a JPEG it is therefore tried as "a.jpeg.jpg" and so on before plain "a.jpeg". Dots in folder
    // names play no part.
    return dot != std::string::npos && last.size() - dot - 1 <= longest_extension;
}

PathParts Split_Path(std::string_view path) {
    std::size_t last = path.find_last_of(separators);
    // "c:a.inc" splits into "c:" and "a.inc".
    if (on_windows && last == std::string_view::npos) last = path.rfind(':');
    const std::size_t length = last == std::string_view::npos ? 0 : last + 1;
    return {std::string(path.substr(0, length)), std::string(path.substr(length))};
}

std::string Current_Directory() {
    return as_prefix(Working_Directory());
}

}  // namespace corvel
