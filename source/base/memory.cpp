/*
 * Puts a header in front of each block it hands out and links the headers from newest to oldest,
 * so that blocks still live at the end of a run can be found and released. Callers hold the
 * address just past the header, and header_of steps back from it. Allocation, resizing and release
 * keep the list and the byte totals in one global heap in step; nothing here locks, so calls must
 * not overlap.
 */
#include "base/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"

namespace corvel {
namespace {

// The alignment makes the header's size a multiple of block_alignment, so the caller's data right
// behind it is aligned as well as the header is.
struct alignas(block_alignment) BlockHeader {
    std::size_t total_size;
    BlockHeader* newer;
    BlockHeader* older;
    const char* label;
};

struct Heap {
    BlockHeader* newest = nullptr;
    std::size_t block_count = 0;
    std::size_t smallest_request = 0xFFFF;
    std::size_t largest_request = 0;
    std::size_t current_total = 0;
    std::size_t peak_total = 0;
};

Heap heap;

constexpr std::size_t largest_block = PTRDIFF_MAX - sizeof(BlockHeader);

std::size_t allocation_count = 0;
std::size_t failing_allocation = 0;

// An oversized request fails without being counted. The count is 1 at the first request, so a
// failing_allocation of 0 matches none.
bool allocation_fails(std::size_t size) {
    return size > largest_block || ++allocation_count == failing_allocation;
}

BlockHeader* header_of(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

void count_bytes(BlockHeader& header, std::size_t size) {
    header.total_size = size + sizeof(BlockHeader);
    heap.smallest_request = std::min(heap.smallest_request, header.total_size);
    heap.largest_request = std::max(heap.largest_request, header.total_size);
    heap.current_total += header.total_size;
    heap.peak_total = std::max(heap.peak_total, heap.current_total);
}

// A null `newer` marks the newest block, whose incoming link is heap.newest itself.
void attach_to_neighbours(BlockHeader& header) {
    (header.newer ? header.newer->older : heap.newest) = &header;
    if (header.older) header.older->newer = &header;
}

void release(BlockHeader* header) {
    (header->newer ? header->newer->older : heap.newest) = header->older;
    if (header->older) header->older->newer = header->newer;
    --heap.block_count;
    heap.current_total -= header->total_size;
    std::free(header);
}

[[noreturn]] void report_misuse(const char* attempt, const std::source_location& caller) {
    Report_Error("Attempt to %s (File: %s Line: %d).", attempt, caller.file_name(), static_cast<int>(caller.line()));
}

}  // namespace

void Mem_Init() {
    heap = Heap{};
}

void Mem_Release_All() {
    Status_Printf("Reclaiming memory\n");
    // The exchange steps to the older block before the current one is freed, because the link is
    // freed with it. No destructors run.
    for (BlockHeader* header = heap.newest; header;) std::free(std::exchange(header, header->older));
    heap = Heap{};
}

void* Mem_Alloc(std::size_t size, const BlockLabel& label) {
    if (size == 0) report_misuse("malloc zero size block", label.where);
    auto* header =
        static_cast<BlockHeader*>(allocation_fails(size) ? nullptr : std::malloc(size + sizeof(BlockHeader)));
    if (!header) Report_Out_Of_Memory(label.text, size);

    *header = {.total_size = 0, .newer = nullptr, .older = heap.newest, .label = label.text};
    attach_to_neighbours(*header);
    ++heap.block_count;
    count_bytes(*header, size);
    return header + 1;
}

void* Mem_Calloc(std::size_t count, std::size_t size, const BlockLabel& label) {
    if (count == 0 || size == 0) report_misuse("calloc zero size block", label.where);
    // Dividing avoids a product that could wrap around, and the zero check above keeps the divisor
    // valid.
    if (count > largest_block / size) Report_Out_Of_Memory(label.text, SIZE_MAX);
    return std::memset(Mem_Alloc(count * size, label), 0, count * size);
}

void* Mem_Realloc(void* block, std::size_t size, const BlockLabel& label) {
    if (!block) return size == 0 ? nullptr : Mem_Alloc(size, label);
    if (size == 0) {
        release(header_of(block));
        return nullptr;
    }
    void* moved = allocation_fails(size) ? nullptr : std::realloc(header_of(block), size + sizeof(BlockHeader));
    if (!moved) Report_Out_Of_Memory(label.text, size);

    auto* header = static_cast<BlockHeader*>(moved);
    // realloc keeps the header's contents but may move it, so the neighbours or heap.newest must
    // be pointed at the new address.
    attach_to_neighbours(*header);
    // The old size has to leave the total before count_bytes overwrites it: with a 32-byte header,
    // growing 100 bytes to 200 takes off 132 and adds 232.
    heap.current_total -= header->total_size;
    count_bytes(*header, size);
    return header + 1;
}

char* Mem_Strdup(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    return static_cast<char*>(std::memcpy(Mem_Alloc(size, text), text, size));
}

void Mem_Free(void* block, std::source_location caller) {
    if (!block) report_misuse("free NULL pointer", caller);
    release(header_of(block));
}

const char* Mem_Label(const void* block) {
    return (static_cast<const BlockHeader*>(block) - 1)->label;
}

std::size_t Mem_Block_Count() {
    return heap.block_count;
}

std::size_t Mem_Smallest_Request() {
    return heap.smallest_request;
}

std::size_t Mem_Largest_Request() {
    return heap.largest_request;
}

std::size_t Mem_Peak_Usage() {
    return heap.peak_total;
}

// After 10 allocations, a value of 2 gives 13: the 11th and 12th can succeed, the 13th fails, and
// later ones are no longer made to fail.
void Mem_Fail_After(std::size_t allocations) {
    failing_allocation = allocations == 0 ? 0 : allocation_count + allocations + 1;
}

std::size_t Mem_Allocation_Count() {
    return allocation_count;
}

void Report_Out_Of_Memory(const char* label, std::size_t size) {
    Report_Error("Out of memory.  Cannot allocate %zu bytes for %s.", size, label);
}

}  // namespace corvel
