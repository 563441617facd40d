// Windows paths as text: joining, splitting and classifying them. Nothing here looks at a disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvel::gui {

enum class FileType { Scene, Ini, Ppm, Pgm, Pbm, Png, Gif, Bmp, Other };

FileType FileTypeOfName(std::string_view path);

// A scene, include or INI file: something the engine can be started on.
bool IsRenderable(std::string_view path);

struct PathParts {
    std::string folder;  // with its last separator, or empty
    std::string name;
    std::string extension;  // with its dot, or empty
};

PathParts SplitPath(std::string_view path);
std::string FileNameWithExtension(std::string_view path);

// The folder as it is shown and stored: without a last separator, unless it is the root of a drive.
std::string FolderText(std::string_view folder);
std::string FolderOf(std::string_view path);

// An empty folder adds nothing; an empty name gives the folder with its last separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// Makes a path independent of the current folder.
std::string CompletePath(std::string_view path, std::string_view current_folder);

// Replaces the middle of a path on a drive by "..." so that it has no more than `room` characters.
std::string ShortenPath(std::string_view path, std::size_t room);

}  // namespace corvel::gui
