// The version of the scene language in force, times 100. The Version option sets it at the start of each frame and
// #version changes it from there.
#pragma once

namespace corvel {

constexpr int newest_language_version = 350;

inline int language_version = newest_language_version;

}  // namespace corvel
