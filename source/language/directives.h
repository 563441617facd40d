// Carries out what follows a '#'.
#pragma once

namespace corvel {

// Reads the directive's word and acts on it. A token that is no directive is pushed back, as if the '#' were absent.
void Process_Directive();

// The directives that old scenes write without their '#'; the word has been read.
void Open_Include_File();
void Process_Version_Directive();

// #render and #statistics draw this warning even in a branch that is not taken.
void Warn_Of_Retired_Streams();

}  // namespace corvel
