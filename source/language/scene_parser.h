// The parser as the engine sees it.
#pragma once

namespace corvel {

// Reads the scene of one frame into the Frame. However it ends, the parser has released its files, identifiers and
// defaults by the time the stack has unwound.
void Parse_Scene_Frame();

}  // namespace corvel
