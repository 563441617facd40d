// libpng behind a C++ face. The library leaves by longjmp when it fails, so every call of it goes through `attempt`,
// and its callbacks only take notes: nothing with a destructor, and no fatal error, may lie across its frames.
#pragma once

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "base/file_stream.h"

namespace corvel {

class PngSession {
public:
    explicit PngSession(InputFileStream& input);
    explicit PngSession(OutputFileStream& output);
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;
    ~PngSession();

    // False if the library failed, after which the session is of no more use. `calls` must own no objects.
    template <typename Calls>
    [[nodiscard]] bool attempt(const Calls& calls) {
        if (setjmp(png_jmpbuf(png)) != 0) return false;
        calls();
        return true;
    }

    // Passes on what the library has had to say, and a failure of the file.
    void report_messages();
    void report_stream_error();

    png_structp png = nullptr;
    png_infop info = nullptr;

private:
    static void png_on_warning(png_structp png, png_const_charp text);
    [[noreturn]] static void png_on_error(png_structp png, png_const_charp text);
    [[noreturn]] static void fail_stream(png_structp png, const char* text);
    static void png_src_read(png_structp png, png_bytep bytes, std::size_t count);
    static void png_dest_write(png_structp png, png_bytep bytes, std::size_t count);
    static void png_dest_flush(png_structp png);

    void create_info();
    void destroy();

    bool is_reading;
    std::vector<std::string> warnings;
    std::string error;
    const char* stream_error = nullptr;
};

}  // namespace corvel
