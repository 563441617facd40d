// The `warp` statement, and the turbulence keywords that it shares with patterns and fog.
#pragma once

#include "language/token_id.h"
#include "surface/warp.h"

namespace corvel {

// Reads the braces.
Warp Parse_Warp_Statement();

// The value after `turbulence`, `octaves`, `omega` or `lambda`, whichever `word` is.
void Read_Turbulence_Value(TokenId word, TurbulenceWarp& turbulence);

}  // namespace corvel
