/*
 * Judges a folder by comparing the start of its text with lists of permitted and forbidden
 * folders. A folder added by grant counts from the next call of judge on.
 */
#include "logic/path_policy.h"

#include <algorithm>

namespace corvel::gui {
namespace {

bool covers(const std::vector<std::string>& list, std::string_view folder) {
    // The backslash that ends an entry matters: "C:\ART\" does not cover "C:\ARTS\". An empty
    // entry would cover every folder.
    return std::ranges::any_of(list, [&](const std::string& entry) { return folder.starts_with(entry); });
}

}  // namespace

Verdict PathPolicy::judge(std::string_view folder, Access access, std::string_view current_folder) const {
    // Tested first, so that neither a writable entry nor the current folder can lift the ban.
    // Reading is not affected.
    if (access == Access::Write && covers(never_writable, folder)) return Verdict::Forbidden;
    const bool listed = covers(writable, folder) || (access == Access::Read && covers(readable, folder));
    return listed || folder == current_folder ? Verdict::Allowed : Verdict::AskUser;
}

bool PathPolicy::grant(const std::string& folder) {
    if (writable.size() >= list_capacity) return false;
    writable.push_back(folder);
    return true;
}

std::vector<std::string> LoadPermittedPaths(const Profile& profile, const char* section, std::string_view home) {
    constexpr std::string_view placeholder = "%INSTALLDIR%";
    // The text after the placeholder brings its own backslash.
    if (home.ends_with('\\')) home.remove_suffix(1);
    std::vector<std::string> folders;
    for (std::size_t key = 0; key < PathPolicy::list_capacity; ++key) {
        std::string folder = profile.text(section, std::to_string(key));
        if (StartsWithIgnoringCase(folder, placeholder)) folder.replace(0, placeholder.size(), home);
        // A missing key reads as empty and is skipped, so gaps in the numbering do not end the
        // list.
        if (!folder.empty()) folders.push_back(std::move(folder));
    }
    return folders;
}

}  // namespace corvel::gui
