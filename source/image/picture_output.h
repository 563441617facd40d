// What the picture writers share: how colours become samples, and a file that is only ever left with whole rows.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/file_stream.h"
#include "image/image_file.h"

namespace corvel {

// Each returns null where Open_Image_File does.
std::unique_ptr<ImageFile> Open_BMP_File(const ImageFileRequest& request);
std::unique_ptr<ImageFile> Open_JPEG_File(const ImageFileRequest& request);
std::unique_ptr<ImageFile> Open_PNG_File(const ImageFileRequest& request);
std::unique_ptr<ImageFile> Open_PPM_File(const ImageFileRequest& request);
std::unique_ptr<ImageFile> Open_Targa_File(const ImageFileRequest& request);

// Truncates. In double precision a byte that was read back is written as the same byte again.
constexpr unsigned To_Sample(double value, unsigned maximum) {
    return value >= 1.0 ? maximum : value > 0.0 ? static_cast<unsigned>(value * maximum) : 0;
}

// Added in this order, the weights make exactly 1.
constexpr double Picture_Grey(const Colour& colour) {
    return 0.11 * colour.blue + 0.59 * colour.green + 0.30 * colour.red;
}

constexpr Colour From_Bytes(int red, int green, int blue, int alpha = 255) {
    return Make_Colour(red / 255.0, green / 255.0, blue / 255.0, 0.0, 1.0 - alpha / 255.0);
}

// The file of an interrupted render. Without one, the status line is ended and the result is null.
InputStreamPtr Open_For_Read_Back(const std::string& name, FileKind kind);
void Announce_Resumption(const std::string& name);

class PictureOutput {
public:
    // `cannot_write` is the fatal error for a failed write.
    PictureOutput(OutputStreamPtr stream, std::string cannot_write);
    PictureOutput(const PictureOutput&) = delete;
    PictureOutput& operator=(const PictureOutput&) = delete;
    ~PictureOutput();

    void put(unsigned byte) { pending.push_back(static_cast<std::uint8_t>(byte)); }
    void put(std::span<const std::uint8_t> bytes) { pending.insert(pending.end(), bytes.begin(), bytes.end()); }
    void put_little_endian(std::uint32_t value, int size);

    // Writes what has been put, unless the options allow that much to wait.
    void end_row();
    void flush();
    [[nodiscard]] bool seek(std::int64_t position);
    void close();

    [[noreturn]] void fail() const;

private:
    bool write_pending();

    OutputStreamPtr stream;
    std::string cannot_write;
    std::vector<std::uint8_t> pending;
};

}  // namespace corvel
