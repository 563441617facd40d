# Language level, warnings and floating-point rules for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(CORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CORVEL_FUZZ "Build the libFuzzer targets in place of the tests (needs clang)" OFF)

# Fused multiply-add would round differently from one machine to the next, and ties decide pixels.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-math-errno)

# GCC 12 takes the copies inside std::string's own concatenation for overlapping ones (-Wrestrict) when it inlines
# them; the later compilers no longer do.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()

if(CORVEL_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer)
    add_link_options(${sanitizers})
endif()

if(CORVEL_FUZZ)
    # The library's assertions catch an index that is wrong but still lands in allocated memory.
    add_compile_options(-fsanitize=fuzzer-no-link -D_GLIBCXX_ASSERTIONS)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
