// The experimental features that the current frame has used; one warning lists them after parsing.
#pragma once

namespace corvel {

enum class Experimental : unsigned {
    Radiosity = 0x01,
    SlopePattern = 0x02,
    FunctionHeightField = 0x04,
    Spline = 0x08,
    TIFF = 0x10,
};

void Note_Experimental(Experimental feature);

// Gives the warning, if there is anything to list, and starts afresh.
void Report_Experimental_Features();
void Clear_Experimental_Features();

}  // namespace corvel
