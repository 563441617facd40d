// Decides which folders a render may read and write. Folders are compared as text, so every one given here must be in
// the one spelling that ResolvedFolder (platform/files.h) produces: absolute, long, upper case, ending in a backslash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "logic/profile.h"

namespace corvel::gui {

enum class Access { Read, Write };
enum class Verdict { Allowed, AskUser, Forbidden };

struct PathPolicy {
    static constexpr std::size_t list_capacity = 69;

    // Each entry covers its subfolders too.
    std::vector<std::string> readable;
    std::vector<std::string> writable;  // and readable
    std::vector<std::string> never_writable;

    // `current_folder` is permitted without its subfolders; leave it empty to give it no special standing.
    Verdict judge(std::string_view folder, Access access, std::string_view current_folder) const;

    // Returns false when there is no room to remember it.
    bool grant(const std::string& folder);
};

// The folders listed in a section, with %INSTALLDIR% replaced. They are not yet resolved.
std::vector<std::string> LoadPermittedPaths(const Profile& profile, const char* section, std::string_view home);

}  // namespace corvel::gui
