#include "platform/files.h"

#include <windows.h>

#include <array>
#include <fstream>

#include "logic/paths.h"
#include "logic/texts.h"
#include "platform/process.h"

namespace corvel::gui {
namespace {

// Calls one of the system's functions that fill a buffer and return the length, or more when it does not fit.
template <typename Function>
std::string system_text(Function fill) {
    for (DWORD size = MAX_PATH;; size *= 2) {
        std::string text(size, '\0');
        const DWORD length = fill(text.data(), size);
        if (length < size) return text.substr(0, length);
    }
}

// Empty if the folder does not exist.
std::string final_name(const std::string& folder) {
    const HANDLE opened = CreateFile(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return {};
    const UniqueHandle handle(opened);
    std::string name =
        system_text([&](char* text, DWORD size) { return GetFinalPathNameByHandle(opened, text, size, 0); });
    constexpr std::string_view server_prefix = R"(\\?\UNC)";
    constexpr std::string_view drive_prefix = R"(\\?\)";
    if (name.empty()) name = folder;
    if (name.starts_with(server_prefix)) name.replace(0, server_prefix.size(), "\\");
    if (name.starts_with(drive_prefix)) name.erase(0, drive_prefix.size());
    const std::string long_name =
        system_text([&](char* text, DWORD size) { return GetLongPathName(name.c_str(), text, size); });
    return long_name.empty() ? name : long_name;
}

}  // namespace

std::string CurrentFolder() {
    return system_text([](char* text, DWORD size) { return GetCurrentDirectory(size, text); });
}

std::string TemporaryFolder() {
    return system_text([](char* text, DWORD size) { return GetTempPath(size, text); });
}

std::string ProgramPath() {
    return system_text([](char* text, DWORD size) { return GetModuleFileName(nullptr, text, size); });
}

std::string MakeAbsolutePath(std::string_view path) {
    return CompletePath(path, CurrentFolder());
}

std::string FullPath(const std::string& path) {
    return system_text([&](char* text, DWORD size) { return GetFullPathName(path.c_str(), size, text, nullptr); });
}

std::string ResolvedFolder(const std::string& folder) {
    const std::string full = FullPath(JoinPath(folder, ""));
    // Only what exists can have another name, so the longest existing start of the path is resolved.
    for (std::size_t end = full.rfind('\\'); end != std::string::npos && end > 0; end = full.rfind('\\', end - 1)) {
        const std::string existing = final_name(full.substr(0, end + 1));
        if (!existing.empty()) return UpperCase(JoinPath(existing, full.substr(end + 1)));
    }
    return UpperCase(full);
}

bool FileExists(const std::string& path) {
    return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::uint64_t ModificationTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesEx(path.c_str(), GetFileExInfoStandard, &data) ? TicksOf(data.ftLastWriteTime) : 0;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t limit) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes;
    std::array<char, 16384> block;
    while (file && bytes.size() < limit) {
        file.read(block.data(), block.size());
        bytes.append(block.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (bytes.size() > limit) bytes.resize(limit);
    return bytes;
}

WriteResult WriteTextFile(const std::string& path, std::string_view text) {
    std::ofstream file(path);
    if (!file) return WriteResult::CannotCreate;
    for (const std::string& line : SplitLines(text)) file << line << '\n';
    file.close();
    return file ? WriteResult::Written : WriteResult::CannotWrite;
}

std::string_view ResourceBytes(int id, const char* type) {
    const HRSRC resource = FindResource(nullptr, MAKEINTRESOURCE(id), type);
    if (resource == nullptr) return {};
    return {static_cast<const char*>(LockResource(LoadResource(nullptr, resource))), SizeofResource(nullptr, resource)};
}

}  // namespace corvel::gui
