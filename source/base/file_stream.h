// The streams through which the engine reads and writes every file. Opening one asks the front end for permission.
// After a failed operation a stream does nothing more, so a run of operations needs only one check at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_kind.h"
#include "base/printf_format.h"

namespace corvel {

constexpr int end_of_file = -1;

enum class SeekFrom { Start, Current, End };

struct FileStream {
    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    virtual ~FileStream();

    bool fail = false;
    FileKind kind = FileKind::Unknown;
    std::string name;  // the path as opened
    std::FILE* file = nullptr;
};

// Reads through a window on the file, so that taking a byte or seeking nearby never calls the C library.
struct InputFileStream : FileStream {
    bool at_end = false;  // a read has met the end of the file; a seek clears it

    std::vector<unsigned char> window;
    std::int64_t window_position = 0;
    std::size_t next = 0;  // index in the window
};

struct OutputFileStream : FileStream {};

using InputStreamPtr = std::unique_ptr<InputFileStream>;
using OutputStreamPtr = std::unique_ptr<OutputFileStream>;

// Null if the file is refused or cannot be opened. The name "stdin" is the standard input, which is read once per run
// and can be sought and reopened like a file.
InputStreamPtr New_Input_Stream(const std::string& name, FileKind kind);
// The name "stdout" is the standard output. Appending starts at the end of the file, creates a missing one and still
// allows seeking back.
OutputStreamPtr New_Output_Stream(const std::string& name, FileKind kind, bool append = false);

// Returns false if the close or anything before it failed. The standard streams are only flushed.
bool FileStream_Close(FileStream& stream);

// Moves the window on. Returns false at the end of the file.
bool FileStream_Refill(InputFileStream& stream);

// Returns `end_of_file` at the end, which does not count as a failure.
inline int FileStream_Read_Byte(InputFileStream& stream) {
    if (stream.next == stream.window.size() && !FileStream_Refill(stream)) {
        return end_of_file;
    }
    return stream.window[stream.next++];
}

// Puts back what FileStream_Read_Byte has just returned, `end_of_file` included.
inline void FileStream_Ungetc(InputFileStream& stream, int byte) {
    if (byte != end_of_file && stream.next > 0) {
        --stream.next;
    }
}

inline std::int64_t FileStream_Position(const InputFileStream& stream) {
    return stream.window_position + static_cast<std::int64_t>(stream.next);
}

// All `size` bytes, or a failure.
bool FileStream_Read(InputFileStream& stream, void* buffer, std::size_t size);
// As many bytes as are left, up to `size`; returns their number.
std::size_t FileStream_Read_Some(InputFileStream& stream, void* buffer, std::size_t size);
// Little-endian; 0 and a failure at the end of the file.
std::uint16_t FileStream_Read_Word16(InputFileStream& stream);
std::uint32_t FileStream_Read_Word32(InputFileStream& stream);
// The next line without its LF, CR, CR LF or LF CR; nothing after the last one.
std::optional<std::string> FileStream_Getline(InputFileStream& stream);
bool FileStream_Seek(InputFileStream& stream, std::int64_t offset, SeekFrom origin = SeekFrom::Start);
std::int64_t FileStream_Size(InputFileStream& stream);

bool FileStream_Write(OutputFileStream& stream, const void* bytes, std::size_t size);
bool FileStream_Write(OutputFileStream& stream, std::string_view text);
bool FileStream_Printf(OutputFileStream& stream, const char* format, ...) CORVEL_PRINTF(2);
bool FileStream_Flush(OutputFileStream& stream);
bool FileStream_Seek(OutputFileStream& stream, std::int64_t offset, SeekFrom origin = SeekFrom::Start);
std::int64_t FileStream_Position(const OutputFileStream& stream);

// Needs the permission to write. A missing file is no error.
void Delete_File(const std::string& name, FileKind kind);

// Lets the next run read the standard input afresh.
void Release_Standard_Input();

}  // namespace corvel
