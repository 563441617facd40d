// The status line that follows a render row by row.
#pragma once

namespace corvel {

// Call at the start of each row. A preview pass gives its block size. Prints only with Verbose on, and leaves the line
// open for the caller's counts.
void Show_Line_Progress(int row, int preview_block_size = 0);

// The row last announced.
inline int current_row = 0;

}  // namespace corvel
