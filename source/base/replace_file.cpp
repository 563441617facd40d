/*
 * Writes the new contents under an unused name beside the old file and renames the draft over it
 * only after it has been written and closed without error. A name that is not yet a regular file
 * is opened and written in place instead.
 */
#include "base/replace_file.h"

#include <cstdio>

#include "base/frontend_hooks.h"
#include "base/outside_calls.h"
#include "base/platform.h"

namespace corvel {

namespace {

bool is_writable(const std::string& name) {
    const OutsideCall outside;
    OutputFileStream probe;
    // This mode neither creates nor truncates the file, so the probe leaves its contents alone.
    probe.file = std::fopen(name.c_str(), "r+b");
    return probe.file != nullptr;
}

std::string unused_name_beside(const std::string& name) {
    std::string draft = name + "~";
    while (Folder_Entry_Exists(draft)) draft += '~';
    return draft;
}

}  // namespace

bool Replace_File(const std::string& name, FileKind kind, const std::function<void(OutputFileStream&)>& write) {
    // With nothing to lose, the file is written directly. So are devices and the standard output.
    if (!Is_Regular_File(name)) {
        const OutputStreamPtr stream = New_Output_Stream(name, kind);
        if (stream) write(*stream);
        return stream && FileStream_Close(*stream);
    }
    if (!Frontend_Allow_Write(name, kind) || !is_writable(name)) return false;

    // Renaming onto a link would replace the link itself, so the draft is put beside the file it
    // leads to and takes that file's place.
    const std::string target = Link_Target(name);
    OutputFileStream draft;
    draft.kind = kind;
    draft.name = unused_name_beside(target);
    {
        const OutsideCall outside;
        draft.file = std::fopen(draft.name.c_str(), "wb");
    }
    if (!draft.file) return false;

    write(draft);
    // The order matters: closing can still fail as the last data is written out, and then the
    // rename must not happen.
    if (FileStream_Close(draft) && Rename_File(draft.name, target)) return true;
    const OutsideCall outside;
    std::remove(draft.name.c_str());
    return false;
}

}  // namespace corvel
