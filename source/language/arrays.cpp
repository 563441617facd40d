/*
 * Reads array declarations and subscripts of the scene language and stores the elements in pages.
 * A page is made at the first write to it, and copies of an array share pages until one of them
 * writes. Declarations and subscripts agree on one flat order in which the last dimension runs
 * fastest. Arrays may hold arrays, and each knows its depth so that nesting can be bounded.
 */
#include "language/arrays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "language/conditionals.h"
#include "language/declarations.h"
#include "language/parsing.h"

namespace corvel {
namespace {

constexpr std::size_t most_dimensions = 5;
constexpr int deepest_array = 2000;

// A size or subscript that falls short of an integer by less than this counts as that integer.
constexpr double rounding_allowance = 1e-8;

// Stands in for the elements of a page that was not made yet, so reading them allocates nothing.
const Value unset_element;

Array<int> read_sizes() {
    constexpr int most_elements = std::numeric_limits<std::int32_t>::max();
    Array<int> sizes;
    double count = 1.0;
    while (Accept(TokenId::LeftBracket)) {
        if (sizes.size() == most_dimensions) Report_Error("Too many array dimensions");
        const double size = std::trunc(Read_Float() + rounding_allowance);
        count *= size;
        // The product is kept as a double so that it can't wrap: 65536 by 65536 gives 4294967296
        // and is refused. The negated test also catches a NaN.
        if (!(size >= 1.0 && count <= most_elements)) Report_Error("Invalid dimension size for an array");
        sizes.push_back(static_cast<int>(size));
        Expect(TokenId::RightBracket);
    }
    if (sizes.empty()) Report_Error("An array declaration must have at least one dimension");
    return sizes;
}

// Reads the braces of one dimension into the elements from `next` on.
void read_initialisers(SymbolArray& array, std::span<const int> sizes, std::size_t& next) {
    const auto enabled = Enable_Directives();
    Expect_Open_Brace();
    for (int index = 0; index < sizes.front(); ++index) {
        if (sizes.size() > 1) {
            // The position runs on from row to row. With sizes 2 and 3, the second row starts at
            // element 3.
            read_initialisers(array, sizes.subspan(1), next);
        } else {
            Value value = Read_Array_Initialiser();
            if (!value.is_set()) Report_Error("Insufficent number of initializers");
            array.assign(next++, std::move(value));
        }
        Skip_Optional_Comma();
    }
    Expect_Close_Brace();
}

}  // namespace

SymbolArray::SymbolArray(Array<int> sizes) : sizes_(std::move(sizes)) {
    for (const int size : sizes_) count_ *= static_cast<std::size_t>(size);
    pages_.resize((count_ + page_size - 1) / page_size);
}

const Value& SymbolArray::element(std::size_t index) const {
    const Shared<Page>& page = pages_[index / page_size];
    return page ? (*page)[index % page_size] : unset_element;
}

void SymbolArray::assign(std::size_t index, Value value) {
    if (value.is_set()) {
        // The first set value fixes the kind for the whole array, and EmptyArray means that none
        // has come yet. Unset values skip this check and leave the kind alone.
        if (element_kind_ != TokenId::EmptyArray && element_kind_ != value.kind()) {
            Report_Error("Attempted to redefine %s as %s.", Keyword_Text(element_kind_), Keyword_Text(value.kind()));
        }
        element_kind_ = value.kind();
        if (element_kind_ == TokenId::ArrayIdentifier) value.as<TokenId::ArrayIdentifier>()->set_depth(depth_ + 1);
    }
    writable_page(index / page_size)[index % page_size] = std::move(value);
}

Shared<SymbolArray> SymbolArray::copy() const {
    // This copies the pointers to the pages, not the elements. For elements that are not arrays
    // that is enough, as writable_page splits a shared page before a write.
    auto duplicate = Make_Shared<SymbolArray>("array", *this);
    if (element_kind_ != TokenId::ArrayIdentifier) return duplicate;

    Check_Stack_Room();
    for (std::size_t number = 0; number < pages_.size(); ++number) {
        if (!pages_[number]) continue;
        // Inner arrays must be copied as well, or a write through one outer array would show in
        // the other. Asking for a writable page first gives the duplicate its own page, so the
        // source keeps its elements.
        for (Value& inner : duplicate->writable_page(number)) inner = Copy_Identifier_Data(inner);
    }
    return duplicate;
}

SymbolArray::Page& SymbolArray::writable_page(std::size_t number) {
    Shared<Page>& page = pages_[number];
    if (!page) {
        // The last page holds only what is left: ten elements in pages of four would give it
        // min(4, 10 - 8) = 2.
        page = Make_Shared<Page>("array", std::min(page_size, count_ - number * page_size));
    } else if (page.use_count() > 1) {
        // Other arrays still use this page, so the write goes to a fresh copy.
        page = Make_Shared<Page>("array", *page);
    }
    return *page;
}

// Copying and freeing recurse through arrays of arrays, so their depth is bounded.
void SymbolArray::set_depth(int depth) {
    if (depth > deepest_array) Report_Error("Scene is nested too deeply.");
    depth_ = depth;
    // Only arrays of arrays have anything below them to renumber. The whole tree is walked because
    // an array that already holds others may be placed inside another one.
    if (element_kind_ != TokenId::ArrayIdentifier) return;
    for (const Shared<Page>& page : pages_) {
        if (!page) continue;
        for (const Value& inner : *page) {
            if (inner.is_set()) inner.as<TokenId::ArrayIdentifier>()->set_depth(depth + 1);
        }
    }
}

Shared<SymbolArray> Declare_Array() {
    const auto hold = Hold_Directives();
    auto array = Make_Shared<SymbolArray>("array", read_sizes());
    if (Peek_Word() == TokenId::LeftBrace) {
        std::size_t next = 0;
        read_initialisers(*array, array->sizes(), next);
        Skip_Optional_Comma();
    }
    return array;
}

Slot Read_Subscripts(Shared<SymbolArray> array, ElementUse use) {
    Check_Stack_Room();
    std::size_t index = 0;
    for (const int size : array->sizes()) {
        Expect(TokenId::LeftBracket);
        const double subscript = Read_Float() + rounding_allowance;
        // A query drops the fraction first, so -0.5 counts as 0 there, while other uses reject it.
        if ((use == ElementUse::Query ? std::trunc(subscript) : subscript) < 0.0) Report_Error("Negative subscript");
        // The allowance is already added, so for size 3 a subscript of 2.999999999 counts as 3 and
        // is out of range. A NaN fails the negated test too.
        if (!(subscript < size)) Report_Error("Array subscript out of range");
        Expect(TokenId::RightBracket);
        // For sizes 2 and 3, [1][2] gives 0 * 2 + 1 = 1, then 1 * 3 + 2 = 5, the last element.
        index = index * static_cast<std::size_t>(size) + static_cast<std::size_t>(subscript);
    }
    return {std::move(array), index};
}

}  // namespace corvel
