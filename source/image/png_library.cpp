/*
 * Ties a libpng read or write structure to a file stream of the program and turns the library's
 * errors into notes for later. libpng gets the session itself as its error pointer, so the static
 * callbacks find their way back to it. On an error they store the text and jump to the `setjmp` in
 * `attempt`, which then returns false. The caller asks for the messages afterwards, outside the
 * library's frames.
 */
#include "image/png_library.h"

#include <utility>

#include "base/messages.h"

namespace corvel {
namespace {

PngSession& session_of(png_structp png) {
    return *static_cast<PngSession*>(png_get_error_ptr(png));
}

}  // namespace

PngSession::PngSession(InputFileStream& input) : is_reading(true) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, png_on_error, png_on_warning);
    create_info();
    png_set_read_fn(png, &input, png_src_read);
}

PngSession::PngSession(OutputFileStream& output) : is_reading(false) {
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, png_on_error, png_on_warning);
    create_info();
    png_set_write_fn(png, &output, png_dest_write, png_dest_flush);
}

PngSession::~PngSession() {
    destroy();
}

void PngSession::report_messages() {
    // Taking the messages out as they are reported keeps a second call from repeating them.
    for (const std::string& warning : std::exchange(warnings, {})) Report_Warning(0, "libpng: %s", warning.c_str());
    if (!error.empty()) Report_Possible_Error("libpng: %s", std::exchange(error, {}).c_str());
    report_stream_error();
}

void PngSession::report_stream_error() {
    if (stream_error) Report_Possible_Error("%s", std::exchange(stream_error, nullptr));
}

void PngSession::png_on_warning(png_structp png, png_const_charp text) {
    session_of(png).warnings.emplace_back(text);
}

void PngSession::png_on_error(png_structp png, png_const_charp text) {
    // After a stream failure the text merely repeats `stream_error`, which is reported by itself
    // and without the library's prefix.
    if (PngSession& session = session_of(png); !session.stream_error) session.error = text;
    png_longjmp(png, 1);
}

void PngSession::fail_stream(png_structp png, const char* text) {
    session_of(png).stream_error = text;
    png_error(png, text);
}

void PngSession::png_src_read(png_structp png, png_bytep bytes, std::size_t count) {
    if (!FileStream_Read(*static_cast<InputFileStream*>(png_get_io_ptr(png)), bytes, count)) {
        fail_stream(png, "Cannot read PNG data.");
    }
}

void PngSession::png_dest_write(png_structp png, png_bytep bytes, std::size_t count) {
    if (!FileStream_Write(*static_cast<OutputFileStream*>(png_get_io_ptr(png)), bytes, count)) {
        fail_stream(png, "Cannot write PNG data.");
    }
}

void PngSession::png_dest_flush(png_structp png) {
    FileStream_Flush(*static_cast<OutputFileStream*>(png_get_io_ptr(png)));
}

void PngSession::create_info() {
    if (png) info = png_create_info_struct(png);
    if (info) return;
    // Report_Error does not come back, and a constructor that fails gets no destructor call, so
    // what was allocated is freed first.
    destroy();
    Report_Error("Cannot allocate PNG data structures");
}

void PngSession::destroy() {
    if (is_reading) {
        png_destroy_read_struct(&png, &info, nullptr);
    } else {
        png_destroy_write_struct(&png, &info);
    }
}

}  // namespace corvel
