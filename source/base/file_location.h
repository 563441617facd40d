// Finds the files that scenes and options name, and takes paths apart.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_stream.h"
#include "base/platform.h"

namespace corvel {

constexpr char path_separator = on_windows ? '\\' : '/';

// The Library_Path folders of this run, in the order they are searched.
inline std::vector<std::string> library_paths;

enum class IfMissing { Silent, Report };

// Tries the name with each extension of its kind and then as it is: first in the current folder, then in each of
// `folders`. A miss is reported as a possible error.
std::optional<std::string> Locate_File(const std::string& name, FileKind kind, IfMissing if_missing = IfMissing::Report,
                                       std::span<const std::string> folders = library_paths);

// Null if the file is missing or refused. The stream's `name` is the path that was found.
InputStreamPtr Locate_Open_Input_File(const std::string& name, FileKind kind, IfMissing if_missing = IfMissing::Report,
                                      std::span<const std::string> folders = library_paths);

// Whether the last component of the path ends in a dot and at most three characters.
bool Has_Extension(std::string_view name);

struct PathParts {
    std::string directory;  // keeps its final separator; empty for a bare name
    std::string name;
};
PathParts Split_Path(std::string_view path);

// Ends in a separator.
std::string Current_Directory();

}  // namespace corvel
