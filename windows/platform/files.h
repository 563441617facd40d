// The front end's own dealings with files and folders. Unlike the engine's streams, none of these asks for permission.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::gui {

std::string CurrentFolder();
std::string TemporaryFolder();
std::string ProgramPath();

std::string MakeAbsolutePath(std::string_view path);

// Absolute and free of "." and ".."; empty if the system makes nothing of the path.
std::string FullPath(const std::string& path);

// The one spelling of a folder, however it was reached: links followed, short names made long, upper case, ending in a
// backslash. The folder need not exist. Empty if the system makes nothing of it.
std::string ResolvedFolder(const std::string& folder);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// 0 for a missing file.
std::uint64_t ModificationTime(const std::string& path);

// The file's bytes, or its first `limit`.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t limit = std::size_t{1} << 28);

enum class WriteResult { Written, CannotCreate, CannotWrite };
WriteResult WriteTextFile(const std::string& path, std::string_view text);

// The bytes of a resource of the program; empty if there is none.
std::string_view ResourceBytes(int id, const char* type);

}  // namespace corvel::gui
