// Values kept by section and key. In the program a profile is an INI file (platform/ini_file.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logic/texts.h"

namespace corvel::gui {

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

class Profile {
public:
    virtual ~Profile() = default;

    virtual std::optional<std::string> find(const char* section, const std::string& key) const = 0;
    virtual void write(const char* section, const std::string& key, const std::string& value) = 0;
    // Replaces everything in the section.
    virtual void write_section(const char* section, const ProfileEntries& entries) = 0;

    std::string text(const char* section, const std::string& key) const { return find(section, key).value_or(""); }

    std::optional<std::int64_t> number(const char* section, const std::string& key) const {
        return LeadingNumber(text(section, key));
    }

    bool flag(const char* section, const std::string& key, bool fallback) const {
        return number(section, key).value_or(fallback) != 0;
    }

    // A number that is missing or out of range means the fallback.
    int number_within(const char* section, const std::string& key, int lowest, int highest, int fallback) const {
        const std::int64_t value = number(section, key).value_or(fallback);
        return value >= lowest && value <= highest ? static_cast<int>(value) : fallback;
    }

    void write_number(const char* section, const std::string& key, std::int64_t value) {
        write(section, key, std::to_string(value));
    }
};

}  // namespace corvel::gui
