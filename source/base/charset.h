// How the bytes of the scene's string literals are decoded. Every parse starts with ASCII; the font reader consults
// the setting too.
#pragma once

namespace corvel {

enum class Charset { Ascii, Utf8, System };

inline Charset charset = Charset::Ascii;

}  // namespace corvel
