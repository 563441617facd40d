// The `global_settings` block. Each reader starts after its keyword.
#pragma once

namespace corvel {

void Parse_Global_Settings();

// Old scenes write these two outside the block.
void Parse_Max_Intersections();
void Parse_Max_Trace_Level();

}  // namespace corvel
