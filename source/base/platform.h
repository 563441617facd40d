// The few file operations that standard C lacks. Names stay narrow strings throughout: on Windows they are in the
// system's code page, which std::filesystem would take for UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace corvel {

#ifdef _WIN32
constexpr bool on_windows = true;
#else
constexpr bool on_windows = false;
#endif

// Whether the name exists and is not a folder.
bool Is_File(const std::string& name);

// Whether it is such a file and this process may read it.
bool Is_Readable_File(const std::string& name);

// False for a device or a pipe too.
bool Is_Regular_File(const std::string& name);

// True even for a link that leads nowhere.
bool Folder_Entry_Exists(const std::string& name);

// A name of the file itself, where this may be the name of a symbolic link to it.
std::string Link_Target(const std::string& name);

// Replaces a file that has the new name already.
bool Rename_File(const std::string& from, const std::string& to);

// Empty if it cannot be found out.
std::string Working_Directory();

// With 64-bit positions.
bool Seek_File(std::FILE* file, std::int64_t offset, int origin);
std::int64_t File_Position(std::FILE* file);
std::int64_t File_Size(std::FILE* file);

void Set_Binary_Mode(std::FILE* file);

}  // namespace corvel
