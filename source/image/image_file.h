// An output picture file. It is written row by row, and the rows that an interrupted render left in it can be read back
// so that the render can be continued.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "image/image.h"
#include "math/colour.h"

namespace corvel {

enum class ImageFileMode {
    ReadBack,  // read the rows of an interrupted render
    Write,     // start a new file
    Append,    // go on with a file whose rows were read back
};

enum class RowResult { Read, NoMoreRows, Damaged };

struct ImageFileRequest {
    std::string name;
    int width;
    int height;
    ImageFileMode mode;
    int line;
};

class ImageFile {
public:
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Without a call of Finish, as after a stop or an error, the file is still ended as well as can be, but silently.
    virtual ~ImageFile() = default;

    // Both take a row of Width() colours, with channels from 0 to 1. The one that does not suit the mode in which the
    // file was opened is a fatal error.
    virtual void Write_Line(std::span<const Colour> row);
    virtual RowResult Read_Line(std::span<Colour> row);

    // Ends the file and makes sure that all of it was written; a failure is a fatal error.
    virtual void Finish() {}

    // The picture row that is read or written next.
    int Line_Number() const { return line; }
    int Width() const { return width; }
    int Height() const { return height; }

protected:
    explicit ImageFile(const ImageFileRequest& request)
        : name(request.name), width(request.width), height(request.height), line(request.line) {}

    std::string name;
    int width;
    int height;
    int line;
};

// The path that stands for the standard output.
inline constexpr char standard_output_name[] = "stdout";

// Null when the file cannot be opened or is of a kind that cannot be continued. `line` is the picture row of the first
// row read or written. Depth, alpha, grey output and buffering follow the render options, and a read-back changes those
// to match the old file.
std::unique_ptr<ImageFile> Open_Image_File(ImageFileType format, const std::string& path, int width, int height,
                                           ImageFileMode mode, int line);

}  // namespace corvel
