// The directives that end in #end: branches, loops, and the frames of macro calls. The parsers never see them: a branch
// that is not taken is passed over, and a loop moves the cursor back.
#pragma once

#include <cstddef>

#include "base/scoped_value.h"
#include "language/token_id.h"

namespace corvel {

// Carries out #if, #ifdef, #ifndef, #else, #while, #switch, #case, #range, #break or #end, whose word has just been
// read. False for any other word.
bool Process_Conditional(TokenId word);

// Reads a name in parentheses, with subscripts if it is an array's, and tells whether it has a value.
bool Test_Identifier_Defined();

// The number of directives and macro calls that still await their #end.
std::size_t Condition_Depth();

void Push_Macro_Call();
bool Innermost_Is_Macro_Call();
void Pop_Macro_Call();

// Passes over the body of a macro being defined, and returns the position just after the '#' of its #end.
const char* Skip_Macro_Body();

void Release_Conditionals();

// A reader that must look one token ahead holds directives and macro calls back, lest they act before it has finished;
// they then come out as tokens, and take effect when they are read again after the hold. Whatever is opened during the
// hold, by an operand that calls a macro for instance, is not held back and can run to its #end.
inline std::size_t least_depth_for_directives = 0;

inline bool Directives_Enabled() {
    return Condition_Depth() >= least_depth_for_directives;
}

inline ScopedValue<std::size_t> Hold_Directives(std::size_t up_to_depth = Condition_Depth()) {
    return {least_depth_for_directives, up_to_depth + 1};
}

inline ScopedValue<std::size_t> Enable_Directives() {
    return {least_depth_for_directives, 0};
}

}  // namespace corvel
