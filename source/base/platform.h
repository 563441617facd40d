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

// Empty if it cannot be found out.
std::string Working_Directory();

// With 64-bit positions.
bool Seek_File(std::FILE* file, std::int64_t offset, int origin);
std::int64_t File_Position(std::FILE* file);
std::int64_t File_Size(std::FILE* file);

void Set_Binary_Mode(std::FILE* file);

}  // namespace corvel
