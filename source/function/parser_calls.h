// What the function compiler needs from the scene parser, which lies above it and supplies it.
#pragma once

namespace corvel {

// The parser's fatal error that names what was expected and the token found instead.
[[noreturn]] void Report_Expected_In_Function(const char* expected);

}  // namespace corvel
