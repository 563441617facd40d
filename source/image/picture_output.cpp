/*
 * Gathers the bytes of a picture file in memory and passes them to the stream in batches. Writers
 * put bytes and call end_row after a row, which flushes once enough is pending. A failed write is
 * fatal, except in the destructor, which writes the remainder silently. Nothing may be put after
 * close, which gives up the stream.
 */
#include "image/picture_output.h"

#include <utility>

#include "base/messages.h"
#include "options/render_options.h"

namespace corvel {

InputStreamPtr Open_For_Read_Back(const std::string& name, FileKind kind) {
    InputStreamPtr stream = name == standard_output_name ? nullptr : New_Input_Stream(name, kind);
    if (!stream) Status_Printf("\n");
    return stream;
}

void Announce_Resumption(const std::string& name) {
    Status_Printf("\nResuming interrupted trace from %s", name.c_str());
}

PictureOutput::PictureOutput(OutputStreamPtr stream, std::string cannot_write)
    : stream(std::move(stream)), cannot_write(std::move(cannot_write)) {}

PictureOutput::~PictureOutput() {
    if (stream) write_pending();
}

void PictureOutput::put_little_endian(std::uint32_t value, int size) {
    // For 0x1234 and size 2 this puts 0x34, then 0x12.
    for (int i = 0; i < size; ++i) put(value >> 8 * i);
}

void PictureOutput::end_row() {
    if (std::ssize(pending) >= options.buffer_size) flush();
}

void PictureOutput::flush() {
    if (!write_pending()) fail();
}

bool PictureOutput::seek(std::int64_t position) {
    // Pending bytes belong at the old position, so they go out before the move.
    flush();
    return FileStream_Seek(*stream, position);
}

void PictureOutput::close() {
    flush();
    if (!FileStream_Close(*std::exchange(stream, nullptr))) fail();
}

void PictureOutput::fail() const {
    Report_Error("%s", cannot_write.c_str());
}

bool PictureOutput::write_pending() {
    const bool written = pending.empty() || FileStream_Write(*stream, pending.data(), pending.size());
    pending.clear();
    return written && FileStream_Flush(*stream);
}

}  // namespace corvel
