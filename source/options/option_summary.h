// The summary of the options that opens every run.
#pragma once

namespace corvel {

// Call once the frame range, the render window and the output name are settled.
void Print_Options();

}  // namespace corvel
