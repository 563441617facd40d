/*
 * Sends each text to its stream's console, if that is switched on, and to the log files that are
 * open. One table holds the state of all the streams. Init_Streams resets it, after which file
 * names can be set through Stream_Entry for Open_Stream_Files to open.
 */
#include "base/streams.h"

#include <array>

#include "base/frontend_hooks.h"
#include "base/messages.h"

namespace corvel {
namespace {

// In the order of `Stream`; `All` has no console of its own.
constexpr std::array consoles = {Frontend_Stream_Banner, Frontend_Stream_Status, Frontend_Stream_Debug,
                                 Frontend_Stream_Fatal,  Frontend_Stream_Render, Frontend_Stream_Statistics,
                                 Frontend_Stream_Warning};

// One entry for each console and a last one for `All`, so the index is the value of `Stream`.
std::array<StreamEntry, consoles.size() + 1> streams;

void write_to_console(Stream stream, std::string_view text) {
    // `All` is ruled out before the lookup, because its value, 7, is one past the last console.
    if (stream != Stream::All && Stream_Entry(stream).console) consoles[static_cast<std::size_t>(stream)](text);
}

// Flushed at once, so that a log can be followed and survives a crash.
void write_to_file(Stream stream, std::string_view text) {
    if (const OutputStreamPtr& file = Stream_Entry(stream).file) {
        FileStream_Write(*file, text);
        FileStream_Flush(*file);
    }
}

void write_to_files(Stream stream, std::string_view text) {
    // Without this test a text sent to `All` would be written to its file twice.
    if (stream != Stream::All) write_to_file(stream, text);
    write_to_file(Stream::All, text);
}

}  // namespace

StreamEntry& Stream_Entry(Stream stream) {
    return streams[static_cast<std::size_t>(stream)];
}

void Init_Streams() {
    // A fresh entry also forgets the file name, so Open_Stream_Files opens nothing until names are
    // set again.
    for (StreamEntry& entry : streams) entry = StreamEntry{};
    Stream_Entry(Stream::All).console = false;
}

void Open_Stream_Files(bool append) {
    for (StreamEntry& entry : streams) {
        if (entry.file_name.empty()) continue;
        entry.file = New_Output_Stream(entry.file_name, FileKind::Text, append);
        if (!entry.file) {
            Report_Warning(0, "Could not %s stream to file %s.", append ? "append" : "write", entry.file_name.c_str());
        }
    }
}

void Close_Streams() {
    // The file names stay, so Open_Stream_Files can open the same files again.
    for (StreamEntry& entry : streams) entry.file.reset();
}

void Stream_Write(Stream stream, std::string_view text) {
    write_to_console(stream, text);
    write_to_files(stream, text);
}

void Stream_Printf(Stream stream, const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    Stream_Write(stream, text);
}

void Write_Stream_Text(Stream stream, std::string_view text) {
    Stream_Write(stream, text);
    // Consoles are given their own mark for the end of a report, files a plain line end.
    write_to_console(stream, end_of_report);
    write_to_files(stream, "\n");
}

}  // namespace corvel
