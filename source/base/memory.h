// The memory wrapper, through which all scene data is allocated. It keeps every live block in one list, so that a run
// can be swept clean however it ended, counts bytes for the statistics, and turns running out of memory into a fatal
// error that says what the block was for. Most code uses only the owning types in the second half of this file.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <source_location>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvel {

// What a block is for and where it was asked for. A string literal converts to it at the caller's line.
struct BlockLabel {
    BlockLabel(const char* purpose, std::source_location caller = std::source_location::current())
        : text(purpose), where(caller) {}

    const char* text;
    std::source_location where;
};

void Mem_Init();
void Mem_Release_All();

// A size of zero and freeing null are fatal errors, except in Mem_Realloc, where size zero frees the block.
[[nodiscard]] void* Mem_Alloc(std::size_t size, const BlockLabel& label);
[[nodiscard]] void* Mem_Calloc(std::size_t count, std::size_t size, const BlockLabel& label);
[[nodiscard]] void* Mem_Realloc(void* block, std::size_t size, const BlockLabel& label);
[[nodiscard]] char* Mem_Strdup(const char* text);
void Mem_Free(void* block, std::source_location caller = std::source_location::current());

const char* Mem_Label(const void* block);
std::size_t Mem_Block_Count();

// In bytes, block headers included.
std::size_t Mem_Smallest_Request();
std::size_t Mem_Largest_Request();
std::size_t Mem_Peak_Usage();

[[noreturn]] void Report_Out_Of_Memory(const char* label, std::size_t size);

// For fault tests: after this many more allocations, the next one fails as if memory had run out. Zero never fails.
void Mem_Fail_After(std::size_t allocations);
std::size_t Mem_Allocation_Count();

inline constexpr std::size_t block_alignment = 16;

struct BlockDeleter {
    template <typename T>
    void operator()(T* record) const {
        const void* block = record;
        if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<const void*>(record);
        record->~T();
        Mem_Free(const_cast<void*>(block));
    }
};

// A record with a single owner.
template <typename T>
using Owned = std::unique_ptr<T, BlockDeleter>;

template <typename T, typename... Arguments>
Owned<T> Make_Owned(const BlockLabel& label, Arguments&&... arguments) {
    static_assert(alignof(T) <= block_alignment);
    // The constructor may end in a fatal error; until it returns, the bare block needs an owner of its own.
    const auto free_block = [](void* block) { Mem_Free(block); };
    std::unique_ptr<void, decltype(free_block)> block(Mem_Alloc(sizeof(T), label), free_block);
    Owned<T> record(std::construct_at(static_cast<T*>(block.get()), std::forward<Arguments>(arguments)...));
    static_cast<void>(block.release());
    return record;
}

// An optional record that is copied along with its holder.
template <typename T>
class Cloned : public Owned<T> {
public:
    Cloned() = default;
    Cloned(std::nullptr_t) {}
    Cloned(Owned<T> record) : Owned<T>(std::move(record)) {}
    Cloned(const Cloned& other) : Owned<T>(other ? Make_Owned<T>(Mem_Label(other.get()), *other) : nullptr) {}
    Cloned(Cloned&&) noexcept = default;
    Cloned& operator=(const Cloned& other) { return *this = Cloned(other); }
    Cloned& operator=(Cloned&&) noexcept = default;
    ~Cloned() = default;
};

template <typename T, typename... Arguments>
Cloned<T> Make_Cloned(const BlockLabel& label, Arguments&&... arguments) {
    return Make_Owned<T>(label, std::forward<Arguments>(arguments)...);
}

// Lets the standard containers draw on the wrapper.
template <typename T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <typename Other>
    Allocator(const Allocator<Other>&) {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= block_alignment);
        constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
        // NOLINTNEXTLINE(bugprone-sizeof-expression): an array of pointers is sized by its pointers
        constexpr std::size_t item_size = sizeof(T);
        return static_cast<T*>(Mem_Alloc(count > most / item_size ? most : count * item_size, "array"));
    }
    void deallocate(T* block, std::size_t) { Mem_Free(block); }

    friend bool operator==(Allocator, Allocator) { return true; }
};

template <typename T>
using Array = std::vector<T, Allocator<T>>;

template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<Key>>
using HashMap = std::unordered_map<Key, Value, Hash, Equal, Allocator<std::pair<const Key, Value>>>;

// Puts a shared record and its reference count in one labelled block.
template <typename T>
struct SharedBlockAllocator {
    using value_type = T;

    explicit SharedBlockAllocator(const char* purpose) : label(purpose) {}
    template <typename Other>
    SharedBlockAllocator(const SharedBlockAllocator<Other>& other) : label(other.label) {}

    T* allocate(std::size_t count) { return static_cast<T*>(Mem_Alloc(count * sizeof(T), label)); }
    void deallocate(T* block, std::size_t) { Mem_Free(block); }

    friend bool operator==(SharedBlockAllocator, SharedBlockAllocator) { return true; }

    const char* label;
};

// A reference-counted record.
template <typename T>
using Shared = std::shared_ptr<T>;

template <typename T, typename... Arguments>
Shared<T> Make_Shared(const char* label, Arguments&&... arguments) {
    static_assert(alignof(T) <= block_alignment);
    using Record = std::remove_const_t<T>;
    return std::allocate_shared<Record>(SharedBlockAllocator<Record>(label), std::forward<Arguments>(arguments)...);
}

}  // namespace corvel
