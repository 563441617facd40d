// Where traced pixels go: into two row buffers, onto the display, and into the output file. A row reaches the file
// only when the next one is finished, because until then antialiasing may still change it.
#pragma once

#include <span>

#include "math/colour.h"

namespace corvel {

// The pixels supersampled in the row being traced.
inline int Row_Supersample_Count = 0;

void Init_Rows();
void Free_Rows();

// Both are of the frame's output width, and start out black.
std::span<Colour> Previous_Line();
std::span<Colour> Current_Line();

// Announces the row and lets the front end have its turn.
void Begin_Row(int row);

// Ends a row: writes the one before it, prints the row's status and makes the current line the previous one.
void Output_Line(int row);

// Writes the previous line.
void Output_Last_Line();

// Shows a pixel, unless it lies above the render window.
void Plot_Pixel(int x, int y, const Colour& colour);

// With alpha output, undoes the weighting of a colour by its coverage. A colour that is brighter than its coverage
// allows, such as a highlight on glass, becomes more opaque instead of being clipped.
Colour Unpremultiply_Colour(const Colour& colour);

// With field rendering, whether the row belongs to the field that this frame leaves out.
bool Is_In_Other_Field(int row);

}  // namespace corvel
