// The inside of the token stream, for directives and declarations: which file or macro body is being read, and what
// the current identifier refers to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/scoped_value.h"
#include "language/arrays.h"
#include "language/expressions.h"
#include "language/source_text.h"
#include "language/symbols.h"
#include "language/token.h"

namespace corvel {

// Opens the scene file that the options name.
void Open_Scene_Source();
void Close_Scene_Source();

// The reading position, which is also the position that warnings and errors report.
Cursor& Input_Cursor();

// Differs for every inclusion of a file and every call of a macro.
std::uint64_t Input_Serial();

// Both continue in the new text under a symbol table of its own. An include file is left by itself when it ends.
// `role` names the file in the error for one that cannot be opened.
void Enter_Include_File(const std::string& name, const char* role);
void Enter_Macro_Body(const Cursor& body, const char* closing_hash);
bool Reading_Macro_Body();
void Leave_Input();

// At the end of a file: returns to its includer and says whether there was one. Fatal if a directive lacks its #end.
bool Leave_Ended_File();

// Include files are read once and remembered, until the scene may have rewritten one.
void Forget_Include_Files();

// The edition version belongs to a file; a macro's body is held to that of the file that calls it.
int Include_Depth();
void Set_Edition_Version(int include_depth, int version);

// Counts tokens that were passed over, for the progress dots.
void Count_Tokens(std::uint64_t count);
std::uint64_t Tokens_Read();

// Reads a token without carrying out a directive or looking up an identifier. No token may be pushed back.
const Token& Next_Unresolved_Token();

// After a '<': the whole vector at once, if it is made of plain numbers.
std::optional<ExprValue> Accept_Plain_Vector();

// What the current token refers to, when it is an identifier.
struct Identifier {
    Name* name = nullptr;
    int level = global_level;  // where the name was found
    Slot subscripted;          // the element, if subscripts followed the name

    // Of a declared identifier; ask before reading on. A name reads as declared only while a binding of it is seen.
    const Slot& slot() const {
        if (subscripted) return subscripted;
        return name->visible()->slot;  // NOLINT(clang-analyzer-core.uninitialized.UndefReturn)
    }
};
const Identifier& Current_Identifier();

// Makes the current word, which is not reserved, describe its identifier and any subscripts that follow.
void Resolve_Identifier();

// Says what the tokens read while the guard lives are for. The `data` of an element that has no value is not set.
ScopedValue<ElementUse> Use_Elements_As(ElementUse use);

}  // namespace corvel
