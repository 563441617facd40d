#include "base/replace_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/frontend_hooks.h"

namespace corvel {

namespace {

namespace fs = std::filesystem;

bool is_writable(const std::string& name) {
    OutputFileStream probe;
    probe.file = std::fopen(name.c_str(), "r+b");
    return probe.file != nullptr;
}

std::string unused_name_beside(const std::string& name) {
    std::string draft = name + "~";
    std::error_code error;
    while (fs::exists(fs::symlink_status(draft, error))) draft += '~';
    return draft;
}

}  // namespace

bool Replace_File(const std::string& name, FileKind kind, const std::function<void(OutputFileStream&)>& write) {
    // With nothing to lose, the file is written directly. So are devices and the standard output.
    std::error_code error;
    if (!fs::is_regular_file(name, error)) {
        const OutputStreamPtr stream = New_Output_Stream(name, kind);
        if (stream) write(*stream);
        return stream && FileStream_Close(*stream);
    }
    if (!Frontend_Allow_Write(name, kind) || !is_writable(name)) return false;

    const std::string target = fs::is_symlink(name, error) ? fs::canonical(name, error).string() : name;
    if (error) return false;

    OutputFileStream draft;
    draft.kind = kind;
    draft.name = unused_name_beside(target);
    draft.file = std::fopen(draft.name.c_str(), "wb");
    if (!draft.file) return false;

    write(draft);
    if (FileStream_Close(draft)) {
        fs::rename(draft.name, target, error);
        if (!error) return true;
    }
    std::remove(draft.name.c_str());
    return false;
}

}  // namespace corvel
