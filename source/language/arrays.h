// The arrays of the scene language: up to five dimensions of elements that are all of one kind.
#pragma once

#include <cstddef>
#include <span>

#include "base/memory.h"
#include "language/symbols.h"
#include "language/value.h"

namespace corvel {

// The elements are kept in pages. A page exists only once one of its elements is set, and copies of an array share it
// until one of them changes it.
struct SymbolArray {
public:
    explicit SymbolArray(Array<int> sizes);

    std::span<const int> sizes() const { return sizes_; }

    // EmptyArray until the first element is stored.
    TokenId element_kind() const { return element_kind_; }

    // Elements are numbered row by row. One that has no value yet is not set.
    const Value& element(std::size_t index) const;
    void assign(std::size_t index, Value value);

    // No change to the copy shows in the original, not even one to an array that is an element.
    Shared<SymbolArray> copy() const;

private:
    using Page = Array<Value>;
    static constexpr std::size_t page_size = 128;

    Page& writable_page(std::size_t number);
    void set_depth(int depth);

    Array<int> sizes_;
    std::size_t count_ = 1;
    TokenId element_kind_ = TokenId::EmptyArray;
    Array<Shared<Page>> pages_;
    int depth_ = 0;  // how many arrays it lies within, at most
};

// What follows the word `array`: the sizes and any initialisers.
Shared<SymbolArray> Declare_Array();

// Only an element whose value is wanted must have one. `Query` is the use that `defined` makes of it.
enum class ElementUse { Value, Target, Query };

// Reads a subscript for each dimension.
Slot Read_Subscripts(Shared<SymbolArray> array, ElementUse use);

}  // namespace corvel
