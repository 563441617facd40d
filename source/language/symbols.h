// Names and what they are bound to. Every distinct word has one Name, which lists its bindings from the outermost
// scope to the innermost, so a lookup is one hash however deeply macros and include files are nested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/memory.h"
#include "language/value.h"

namespace corvel {

// Where a value is kept: a variable, or an element of an array. A slot keeps its storage alive, so it stays safe to use
// after its identifier has gone; a macro parameter passed by reference is a second name for the caller's slot.
class Slot {
public:
    Slot() = default;
    explicit Slot(Value value) : variable_(Make_Shared<Value>("symbol table entry", std::move(value))) {}
    Slot(Shared<SymbolArray> array, std::size_t index) : array_(std::move(array)), index_(index) {}

    explicit operator bool() const { return variable_ || array_; }

    // Not set for an element that has no value yet.
    const Value& value() const { return variable_ ? *variable_ : element(); }

    // For an element, the kind that all elements of its array share.
    TokenId kind() const;

    // Fatal if it would change the kind of an array's elements. A value that is not set empties the element.
    void assign(Value value) const;

private:
    const Value& element() const;

    Shared<Value> variable_;
    Shared<SymbolArray> array_;
    std::size_t index_ = 0;
};

// Level 0 stands for the reserved words; every include file and macro call adds a level above the global one.
inline constexpr int global_level = 1;

struct Binding {
    int level = global_level;
    Slot slot;
};

struct Name {
    std::string_view text;
    TokenId word = TokenId::UndeclaredIdentifier;  // the id, if the name is a reserved word
    Array<Binding> bindings;

    const Binding* visible() const { return bindings.empty() ? nullptr : &bindings.back(); }
    const Binding* at_level(int level) const;
};

// Tells a level from a later one at the same height.
struct Scope {
    int level = global_level;
    std::uint64_t serial = 0;
};

void Open_Symbol_Tables();
void Release_Symbol_Tables();

// The text must last as long as the parse.
Name& Intern_Name(std::string_view text);

void Push_Symbol_Table();
void Pop_Symbol_Table();
int Current_Level();
Scope Scope_At(int level);
bool Is_Open(const Scope& scope);

// Replaces any binding that the name has at this level.
void Add_Symbol(int level, Name& name, Slot slot);
void Remove_Symbol(int level, Name& name);

}  // namespace corvel
