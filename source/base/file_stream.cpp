/*
 * Reads input through a window of its own over an unbuffered C file, and leaves the buffering of
 * output to the C library. The window holds the bytes from `window_position` up to `window_end`,
 * with `next` as the index of the next one; reads use it up, a refill moves it on, and a seek
 * within it touches no file. Standard input has no file: its window holds everything. Failure is
 * sticky, so a caller can make many calls and test the result once.
 */
#include "base/file_stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "base/frontend_hooks.h"
#include "base/outside_calls.h"
#include "base/platform.h"
#include "base/text.h"

namespace corvel {
namespace {

constexpr std::size_t window_size = std::size_t{32} << 10;

// Kept whole, because loops, macros and later frames all go back to text that a pipe delivers only once.
std::optional<std::vector<unsigned char>> standard_input;

// Reads to the end on the first call; later calls reuse the bytes until Release_Standard_Input
// drops them.
const std::vector<unsigned char>& whole_standard_input() {
    if (!standard_input) {
        Set_Binary_Mode(stdin);
        standard_input.emplace();
        std::vector<unsigned char> block(window_size);
        while (const std::size_t count = std::fread(block.data(), 1, block.size(), stdin)) {
            standard_input->insert(standard_input->end(), block.data(), block.data() + count);
        }
    }
    return *standard_input;
}

bool is_text(FileKind kind) {
    // Relies on the order of the enumerators: Scene, Include, INI, CSV, Text and UserData must
    // stay together. Text kinds are opened without "b", which matters where the C library
    // translates line ends.
    return (kind >= FileKind::Scene && kind <= FileKind::UserData) || kind == FileKind::Log;
}

std::FILE* open_for_writing(const std::string& name, FileKind kind, bool append) {
    const std::string translation = is_text(kind) ? "" : "b";
    // Not mode "a", which would send every write to the end: some picture formats go back to patch their header.
    if (append && Is_File(name)) return std::fopen(name.c_str(), ("r+" + translation).c_str());
    return std::fopen(name.c_str(), ("w" + translation).c_str());
}

int c_origin(SeekFrom origin) {
    return origin == SeekFrom::Start ? SEEK_SET : origin == SeekFrom::Current ? SEEK_CUR : SEEK_END;
}

// `fail` is only ever set here, never cleared, so one failed write still shows in the result of
// FileStream_Close.
bool check(FileStream& stream, bool succeeded) {
    stream.fail = stream.fail || !succeeded;
    return !stream.fail;
}

// Also empties the window, which is all that the inline byte read looks at.
bool fail_input(InputFileStream& stream) {
    // Must come before the window is emptied, so that the position survives the failure.
    stream.window_position = FileStream_Position(stream);
    stream.window.clear();
    stream.next = 0;
    return check(stream, false);
}

std::int64_t window_end(const InputFileStream& stream) {
    return stream.window_position + std::ssize(stream.window);
}

std::uint32_t read_little_endian(InputFileStream& stream, std::size_t size) {
    // Zeroed, so a two-byte read leaves the upper half 0: the bytes 0x34 0x12 give 0x1234.
    std::array<unsigned char, 4> bytes{};
    if (!FileStream_Read(stream, bytes.data(), size)) return 0;
    // The top byte is made unsigned first, because a value of 128 or more shifted by 24 does not
    // fit a signed int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
}

}  // namespace

// The result of closing is lost here. A caller who must know whether the data reached the file has
// to call FileStream_Close first.
FileStream::~FileStream() {
    FileStream_Close(*this);
}

InputStreamPtr New_Input_Stream(const std::string& name, FileKind kind) {
    const OutsideCall outside;
    auto stream = std::make_unique<InputFileStream>();
    stream->kind = kind;
    stream->name = name;
    if (Equal_Ignoring_Case(name, "stdin")) {
        // A copy, so each stream keeps its own position. `file` stays null, which makes a refill
        // report the end.
        stream->window = whole_standard_input();
        return stream;
    }
    if (!Frontend_Allow_Read(name, kind) || !Is_File(name)) return nullptr;
    stream->file = std::fopen(name.c_str(), "rb");
    if (!stream->file) return nullptr;
    // The window already buffers, and a second buffer would only copy the bytes twice.
    std::setvbuf(stream->file, nullptr, _IONBF, 0);
    return stream;
}

OutputStreamPtr New_Output_Stream(const std::string& name, FileKind kind, bool append) {
    const OutsideCall outside;
    auto stream = std::make_unique<OutputFileStream>();
    stream->kind = kind;
    stream->name = name;
    if (Equal_Ignoring_Case(name, "stdout")) {
        // Standard output cannot be continued from an earlier run.
        if (append) return nullptr;
        if (!is_text(kind)) Set_Binary_Mode(stdout);
        stream->file = stdout;
        return stream;
    }
    if (!Frontend_Allow_Write(name, kind)) return nullptr;
    stream->file = open_for_writing(name, kind, append);
    // "r+" starts at the beginning of the file, hence the seek. If that fails, the destructor
    // closes the file again.
    if (!stream->file || (append && !FileStream_Seek(*stream, 0, SeekFrom::End))) return nullptr;
    return stream;
}

// Returns true only if nothing has failed since the stream was opened. Setting `fail` afterwards
// turns away later writes and seeks, which would otherwise use a null file, and makes a second
// close return false.
bool FileStream_Close(FileStream& stream) {
    const OutsideCall outside;
    // Buffered data may be written only now, so the outcome of this step counts too. Standard
    // output is flushed and left open for the rest of the program.
    if (stream.file) check(stream, (stream.file == stdout ? std::fflush(stream.file) : std::fclose(stream.file)) == 0);
    const bool sound = !stream.fail;
    stream.file = nullptr;
    stream.fail = true;
    return sound;
}

bool FileStream_Refill(InputFileStream& stream) {
    const OutsideCall outside;
    // Looking ahead first keeps the last window when the file has ended, so a loop near the end still seeks for free.
    const int first = stream.file && !stream.fail ? std::getc(stream.file) : EOF;
    if (first == EOF) {
        // Only a read error marks the stream as failed; reaching the end does not.
        if (stream.file && std::ferror(stream.file)) fail_input(stream);
        stream.at_end = true;
        return false;
    }
    // Uses the old window's size, so it must come before the resize. A full first window of 32768
    // bytes puts the next one at 32768.
    stream.window_position = window_end(stream);
    stream.window.resize(window_size);
    stream.window[0] = static_cast<unsigned char>(first);
    // The first byte is already in place, so one less is asked for. The window then shrinks to
    // what arrived.
    stream.window.resize(1 + std::fread(&stream.window[1], 1, window_size - 1, stream.file));
    stream.next = 0;
    return true;
}

// Returns less than `size` only at the end of the input or after a failure. A request larger than
// the window is met in several rounds.
std::size_t FileStream_Read_Some(InputFileStream& stream, void* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size && (stream.next < stream.window.size() || FileStream_Refill(stream))) {
        const std::size_t count = std::min(size - done, stream.window.size() - stream.next);
        std::memcpy(static_cast<unsigned char*>(buffer) + done, &stream.window[stream.next], count);
        stream.next += count;
        done += count;
    }
    return done;
}

bool FileStream_Read(InputFileStream& stream, void* buffer, std::size_t size) {
    // Coming up short is a failure here, unlike in FileStream_Read_Some.
    return FileStream_Read_Some(stream, buffer, size) == size ? !stream.fail : fail_input(stream);
}

std::uint16_t FileStream_Read_Word16(InputFileStream& stream) {
    return static_cast<std::uint16_t>(read_little_endian(stream, 2));
}

std::uint32_t FileStream_Read_Word32(InputFileStream& stream) {
    return read_little_endian(stream, 4);
}

// Nothing is returned only when no byte is left. An empty line gives "", and a last line without a
// line end is still delivered.
std::optional<std::string> FileStream_Getline(InputFileStream& stream) {
    int byte = FileStream_Read_Byte(stream);
    if (byte == end_of_file) return std::nullopt;

    std::string line;
    for (; byte != end_of_file && byte != '\n' && byte != '\r'; byte = FileStream_Read_Byte(stream)) {
        line += static_cast<char>(byte);
    }
    if (byte != end_of_file) {
        // "\r\n" and "\n\r" each count as one line end, but "\n\n" as two: "a\n\nb" gives "a", ""
        // and "b".
        const int partner = byte == '\n' ? int{'\r'} : int{'\n'};
        if (const int following = FileStream_Read_Byte(stream); following != partner) {
            FileStream_Ungetc(stream, following);
        }
    }
    return line;
}

std::int64_t FileStream_Size(InputFileStream& stream) {
    return stream.file ? File_Size(stream.file) : window_end(stream);
}

bool FileStream_Seek(InputFileStream& stream, std::int64_t offset, SeekFrom origin) {
    if (stream.fail) return false;
    const std::int64_t base = origin == SeekFrom::Start     ? 0
                              : origin == SeekFrom::Current ? FileStream_Position(stream)
                                                            : FileStream_Size(stream);
    // Tested before adding, because the sum itself could overflow. A target before the start of
    // the file is refused as well.
    if (offset < -base || offset > std::numeric_limits<std::int64_t>::max() - base) return fail_input(stream);

    const std::int64_t target = base + offset;
    // The very end of the window is allowed, as the next read simply refills from there. With a
    // window from 32768 to 65536, a seek to 40000 just sets `next` to 7232.
    if (target < stream.window_position || target > window_end(stream)) {
        // Without a file there is nothing beyond the window, so such a seek on standard input
        // fails.
        if (!stream.file || !Seek_File(stream.file, target, SEEK_SET)) return fail_input(stream);
        stream.window.clear();
        stream.window_position = target;
    }
    stream.next = static_cast<std::size_t>(target - stream.window_position);
    stream.at_end = false;
    return true;
}

bool FileStream_Write(OutputFileStream& stream, const void* bytes, std::size_t size) {
    const OutsideCall outside;
    // For size 0, fwrite returns 0 even though nothing went wrong, so that case is settled first.
    // Writing one item of `size` bytes makes any partial write count as a failure.
    return !stream.fail && check(stream, size == 0 || std::fwrite(bytes, size, 1, stream.file) == 1);
}

bool FileStream_Write(OutputFileStream& stream, std::string_view text) {
    return FileStream_Write(stream, text.data(), text.size());
}

bool FileStream_Printf(OutputFileStream& stream, const char* format, ...) {
    CORVEL_FORMAT_ARGUMENTS(text, format);
    return FileStream_Write(stream, text);
}

bool FileStream_Flush(OutputFileStream& stream) {
    const OutsideCall outside;
    return !stream.fail && check(stream, std::fflush(stream.file) == 0);
}

bool FileStream_Seek(OutputFileStream& stream, std::int64_t offset, SeekFrom origin) {
    return !stream.fail && check(stream, Seek_File(stream.file, offset, c_origin(origin)));
}

std::int64_t FileStream_Position(const OutputFileStream& stream) {
    return stream.file ? File_Position(stream.file) : 0;
}

void Delete_File(const std::string& name, FileKind kind) {
    const OutsideCall outside;
    // Deleting needs the same permission as writing. The front end is asked only if the file
    // exists, so a missing one causes no message.
    if (Is_File(name) && Frontend_Allow_Write(name, kind)) std::remove(name.c_str());
}

void Release_Standard_Input() {
    standard_input.reset();
}

}  // namespace corvel
