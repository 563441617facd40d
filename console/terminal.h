// The consoles of the message streams. All of them write to stderr, because stdout may be carrying the picture.
#pragma once

namespace corvel {

// The status line is left unfinished so that the next one can overwrite it. This keeps other output off it.
void End_Status_Line();

}  // namespace corvel
