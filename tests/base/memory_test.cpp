/*
 * The number of live blocks is taken before and after each run of allocations, so a lost or doubly
 * counted block shows. Misuse and exhaustion end in fatal errors, which are caught and searched
 * for the caller's place or the stated purpose.
 */
#include "base/memory.h"

#include <cstdint>

#include "base/messages.h"
#include "support/harness.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using Memory = EngineTest;

TEST_F(Memory, BlocksStayLinkedWhenTheyMove) {
    const std::size_t before = Mem_Block_Count();
    char* oldest = Mem_Strdup("oldest");
    void* middle = Mem_Calloc(10, 10, "middle");
    void* newest = Mem_Realloc(nullptr, 100, "newest");

    middle = Mem_Realloc(middle, 1 << 20, "middle");
    newest = Mem_Realloc(newest, 1 << 20, "newest");
    // Byte 99 is the last of the 10 times 10 zeroed ones, so the contents moved with the block.
    EXPECT_EQ(static_cast<char*>(middle)[99], 0);
    EXPECT_STREQ(oldest, "oldest");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(newest) % block_alignment, 0U);
    EXPECT_EQ(Mem_Block_Count(), before + 3);
    EXPECT_GT(Mem_Peak_Usage(), 2U << 20);

    Mem_Free(oldest);
    // A size of zero frees the block, so `newest` needs no `Mem_Free`.
    EXPECT_EQ(Mem_Realloc(newest, 0, "newest"), nullptr);
    Mem_Free(middle);
    EXPECT_EQ(Mem_Block_Count(), before);
}

TEST_F(Memory, MisuseNamesTheCallerAndExhaustionThePurpose) {
    EXPECT_THAT(Fatal_Error_Of([] { Mem_Free(Mem_Alloc(0, "nothing")); }), HasSubstr("memory_test.cpp Line: "));
    EXPECT_THAT(Fatal_Error_Of([] { Mem_Free(nullptr); }), HasSubstr("Attempt to free NULL pointer"));
    // So large a size wraps to a small one if more than four bytes are added to it.
    EXPECT_THAT(Fatal_Error_Of([] { Mem_Free(Mem_Alloc(SIZE_MAX - 4, "the moon")); }),
                HasSubstr("bytes for the moon."));
    // With a 64-bit size the product is 2^64 + 2, which wraps to 2, so the multiplication itself
    // must be checked.
    EXPECT_THAT(Fatal_Error_Of([] { Mem_Free(Mem_Calloc(SIZE_MAX / 2 + 2, 2, "a wrap")); }),
                HasSubstr("Out of memory."));
}

TEST_F(Memory, AFailedConstructionLeavesNoBlock) {
    struct Refusing {
        Refusing() { Report_Error("No."); }
    };
    const std::size_t before = Mem_Block_Count();
    EXPECT_THAT(Fatal_Error_Of([] { Make_Owned<Refusing>("refusing"); }), HasSubstr("No."));
    EXPECT_EQ(Mem_Block_Count(), before);
}

}  // namespace
}  // namespace corvel::test
