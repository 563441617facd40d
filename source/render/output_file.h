// The picture file of the frame being rendered: its format and name, and how it is opened, continued and closed.
#pragma once

#include <span>
#include <string>

#include "image/image.h"
#include "math/colour.h"

namespace corvel {

// Once per run, after the options are read: settles the format and completes the file name.
void Set_Output_File_Type();

// Before each frame: settles the path, numbered in an animation.
void Make_Frame_File_Name();

ImageFileType Output_Format();
std::string Output_Path();

// Does nothing unless the options ask for a file. When there is no file to continue, Continue_Trace is turned off.
void Open_Output_File();

// After Open_Output_File, when Output_To_File and Continue_Trace are still on: shows the rows that the file already
// holds, moves the start row to the first one it lacks and reopens it for the rest.
void Resume_Aborted_Render();

// Writes the next row, of the frame's output width. Does nothing when no file is open.
void Write_Output_Row(std::span<const Colour> row);

// At the end of a frame. A file that cannot be completed is a fatal error.
void Close_Output_File();

// For the clean-up after a stop or an error: leaves an open file fit to be continued, and never fails.
void Release_Output_File();

}  // namespace corvel
