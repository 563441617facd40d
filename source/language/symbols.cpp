/*
 * Interns each word once in a hash table and keeps its bindings sorted by level, so that the last
 * one is the visible one. Pushing a level records where its locals start in one shared list;
 * popping it walks that list back to the mark and removes the last binding of each name met.
 * Adding or removing a symbol must keep the bindings and the list in step. Open_Symbol_Tables has
 * to run before any other call.
 */
#include "language/symbols.h"

#include <algorithm>

#include "base/messages.h"
#include "language/arrays.h"
#include "language/reserved_words.h"

namespace corvel {
namespace {

constexpr int highest_level = 99;
// Must be a power of two: find_place masks the hash with size minus one, and doubling preserves
// this.
constexpr std::size_t first_table_size = 2048;

struct Level {
    std::uint64_t serial = 0;
    std::size_t first_local = 0;
};

// The hash is kept in the table, so that searching and growing it touch no other memory.
struct Place {
    std::uint32_t hash = 0;
    Name* name = nullptr;
};

struct SymbolTables {
    // Each name has its own allocation, so references from Intern_Name survive the growth of this
    // array.
    Array<Owned<Name>> names;
    Array<Place> places;  // open addressing; the size is a power of two, and at most half is in use

    Array<Level> levels;
    std::uint64_t levels_opened = 0;
    // The names to unbind when their level ends, in the order of the levels. Global names are not listed.
    Array<Name*> locals;
};

SymbolTables tables;

std::uint32_t hash_of(std::string_view text) {
    std::uint32_t hash = 0;
    for (const char c : text) hash = hash * 129 + static_cast<unsigned char>(c);
    hash *= 0x9E3779B1;  // names that differ only in a counter must not crowd together
    // find_place uses the low bits, while the multiplication spreads differences upwards; the
    // shift brings them back down.
    return hash ^ (hash >> 16);
}

// The first place for this hash that is free or that `matches`.
template <typename Predicate>
Place& find_place(std::uint32_t hash, Predicate matches) {
    // The probe ends because at least half of the places are free. With 2048 places the mask is
    // 2047, and a search wraps from the last place to the first.
    const std::size_t mask = tables.places.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        Place& place = tables.places[index];
        if (!place.name || matches(place)) return place;
    }
}

void grow_name_table() {
    const Array<Place> old = std::exchange(tables.places, Array<Place>(2 * tables.places.size()));
    for (const Place& place : old) {
        // The names are already distinct, so no comparison is needed and each goes to the first
        // free place for its stored hash.
        if (place.name) find_place(place.hash, [](const Place&) { return false; }) = place;
    }
}

// Where the locals of this level end.
Array<Name*>::iterator end_of_locals(int level) {
    if (level == Current_Level()) return tables.locals.end();
    return tables.locals.begin() + static_cast<std::ptrdiff_t>(tables.levels[level + 1].first_local);
}

void list_local(int level, Name& name) {
    // A symbol may be added below the current level. If level 3 is open and starts at 2, a new
    // local of level 2 goes in at index 2 and the start of level 3 moves to 3.
    tables.locals.insert(end_of_locals(level), &name);
    for (int above = level + 1; above <= Current_Level(); ++above) ++tables.levels[above].first_local;
}

void unlist_local(int level, Name& name) {
    // A name can be listed once for each level that binds it. Searching backwards from the end of
    // this level's part meets the right entry first.
    const auto listed = std::find(std::make_reverse_iterator(end_of_locals(level)), tables.locals.rend(), &name);
    tables.locals.erase(std::prev(listed.base()));
    for (int above = level + 1; above <= Current_Level(); ++above) --tables.levels[above].first_local;
}

}  // namespace

const Value& Slot::element() const {
    return array_->element(index_);
}

TokenId Slot::kind() const {
    return array_ ? array_->element_kind() : variable_->kind();
}

void Slot::assign(Value value) const {
    if (array_) {
        array_->assign(index_, std::move(value));
    } else {
        *variable_ = std::move(value);
    }
}

const Binding* Name::at_level(int level) const {
    const auto found = std::ranges::find(bindings.rbegin(), bindings.rend(), level, &Binding::level);
    return found != bindings.rend() ? &*found : nullptr;
}

void Open_Symbol_Tables() {
    // The places must exist before the first name is interned, since the mask is taken from their
    // number.
    tables.places.resize(first_table_size);
    tables.levels.resize(global_level + 1);
    for (const ReservedWord& reserved : Reserved_Words()) Intern_Name(reserved.word).word = reserved.id;
}

void Release_Symbol_Tables() {
    tables = SymbolTables{};
}

Name& Intern_Name(std::string_view text) {
    const std::uint32_t hash = hash_of(text);
    Place& place = find_place(hash, [&](const Place& other) { return other.hash == hash && other.name->text == text; });
    if (place.name) return *place.name;

    Name& name = *tables.names.emplace_back(Make_Owned<Name>("name"));
    name.text = text;
    // The place is filled before the table grows, as growing invalidates the reference. The 1025th
    // name is the first to outgrow 2048 places.
    place = {hash, &name};
    if (2 * tables.names.size() > tables.places.size()) grow_name_table();
    return name;
}

void Push_Symbol_Table() {
    if (Current_Level() == highest_level) Report_Error("Too many nested symbol tables");
    tables.levels.push_back({++tables.levels_opened, tables.locals.size()});
}

void Pop_Symbol_Table() {
    while (tables.locals.size() > tables.levels.back().first_local) {
        // The level being closed is the highest, so its binding is the last one of each name
        // listed for it.
        tables.locals.back()->bindings.pop_back();
        tables.locals.pop_back();
    }
    tables.levels.pop_back();
}

int Current_Level() {
    return static_cast<int>(tables.levels.size()) - 1;
}

Scope Scope_At(int level) {
    return {level, tables.levels[level].serial};
}

bool Is_Open(const Scope& scope) {
    // The level is compared first, so a scope above the current height never indexes the array. A
    // level reopened at the same height has a new serial and does not match.
    return scope.level <= Current_Level() && tables.levels[scope.level].serial == scope.serial;
}

void Add_Symbol(int level, Name& name, Slot slot) {
    const auto place = std::ranges::lower_bound(name.bindings, level, {}, &Binding::level);
    if (place != name.bindings.end() && place->level == level) {
        // The name is already listed for this level, so only the slot changes.
        place->slot = std::move(slot);
        return;
    }
    name.bindings.insert(place, {level, std::move(slot)});
    if (level != global_level) list_local(level, name);
}

void Remove_Symbol(int level, Name& name) {
    const auto binding = std::ranges::find(name.bindings, level, &Binding::level);
    if (binding == name.bindings.end()) Report_Error("Tried to free undefined symbol");
    name.bindings.erase(binding);
    // A leftover entry would make Pop_Symbol_Table remove a binding of some other level, or one
    // that does not exist.
    if (level != global_level) unlist_local(level, name);
}

}  // namespace corvel
