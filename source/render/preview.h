// Coarse passes over the picture before its rows are traced. Each pass traces one pixel per block, shows it over the
// whole block, and is followed by one with blocks of half the size. They trace eye 0 only and keep no colours.
#pragma once

namespace corvel {

// Lets the user see the picture early. The sizes are powers of two.
void Mosaic_Preview(int start_size, int end_size);

// Fills the radiosity cache. With a start size of 1 the scene's `pretrace_start` and `pretrace_end` give the sizes.
void Radiosity_Pretrace(int start_size, int end_size);

}  // namespace corvel
