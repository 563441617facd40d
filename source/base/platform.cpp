// Makes off_t and struct stat 64 bits wide everywhere, MinGW included. The C library reads this reserved name.
#define _FILE_OFFSET_BITS 64  // NOLINT(bugprone-reserved-identifier)

#include "base/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "base/outside_calls.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace corvel {

bool Is_File(const std::string& name) {
    const OutsideCall outside;
    struct stat status {};
    // stat reads the name only up to its first null character, so a name with one inside is
    // refused first; otherwise "a.inc\0x" would pass as "a.inc".
    return name.find('\0') == std::string::npos && stat(name.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool Is_Readable_File(const std::string& name) {
    const OutsideCall outside;
    // Is_File counts an outside call of its own, so on the marked thread the depth goes from 1 to
    // 2 and back. It is asked first because access would also grant a readable folder.
    return Is_File(name) && access(name.c_str(), R_OK) == 0;
}

bool Is_Regular_File(const std::string& name) {
    const OutsideCall outside;
    struct stat status {};
    // stat follows links, so a link to a regular file counts as one. A missing name gives false,
    // which makes Replace_File write directly.
    return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

#ifdef _WIN32

bool Folder_Entry_Exists(const std::string& name) {
    const OutsideCall outside;
    return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Few Windows users may make links, so they are not followed there.
std::string Link_Target(const std::string& name) {
    return name;
}

bool Rename_File(const std::string& from, const std::string& to) {
    const OutsideCall outside;
    // Without the flag the call fails when the new name is already taken.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

#else

bool Folder_Entry_Exists(const std::string& name) {
    const OutsideCall outside;
    struct stat status {};
    // lstat looks at the link itself and not at where it leads, so a dangling link still counts as
    // a name in use.
    return lstat(name.c_str(), &status) == 0;
}

std::string Link_Target(const std::string& name) {
    // Declared first and so destroyed last: the buffer below is freed while the call is still
    // counted.
    const OutsideCall outside;
    // Given a null buffer, realpath allocates the result with malloc, so it has to go back through
    // free. It returns null for a path it can't resolve, and the name is then handed back
    // unchanged.
    const std::unique_ptr<char, void (*)(void*)> target(realpath(name.c_str(), nullptr), std::free);
    return target ? target.get() : name;
}

bool Rename_File(const std::string& from, const std::string& to) {
    const OutsideCall outside;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

#endif

std::string Working_Directory() {
    const OutsideCall outside;
    const std::unique_ptr<char, void (*)(void*)> path(getcwd(nullptr, 0), std::free);
    return path ? path.get() : "";
}

bool Seek_File(std::FILE* file, std::int64_t offset, int origin) {
    const OutsideCall outside;
    return fseeko(file, offset, origin) == 0;
}

std::int64_t File_Position(std::FILE* file) {
    const OutsideCall outside;
    return ftello(file);
}

std::int64_t File_Size(std::FILE* file) {
    const OutsideCall outside;
    struct stat status {};
    // A failure gives 0 as well, so a caller can't tell it from an empty file.
    return fstat(fileno(file), &status) == 0 ? status.st_size : 0;
}

#if !defined(_WIN32) || !defined(__x86_64__)
std::uint64_t Current_Thread_Number() {
#ifdef _WIN32
    return GetCurrentThreadId();
#else
    return static_cast<std::uint64_t>(pthread_self());
#endif
}
#endif

void Set_Binary_Mode([[maybe_unused]] std::FILE* file) {
    const OutsideCall outside;
#ifdef _WIN32
    // Text still in the buffer is written out before the mode changes, so that it gets the
    // treatment of the mode it was written in.
    std::fflush(file);
    _setmode(_fileno(file), _O_BINARY);
#endif
}

}  // namespace corvel
