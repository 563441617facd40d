// A profile that lives in a map, in place of an INI file.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "logic/profile.h"

namespace corvel::gui {

// Tests fill it by constructor or write and pass it wherever a Profile is wanted, so settings code
// runs without touching a disk.
struct MemoryProfile final : Profile {
    std::map<std::string, std::string> values;  // by "section/key"

    MemoryProfile(std::initializer_list<decltype(values)::value_type> entries = {}) : values(entries) {}

    std::optional<std::string> find(const char* section, const std::string& key) const override {
        // The parentheses join the slash to the std::string first; section + "/" alone would add
        // two pointers.
        const auto entry = values.find(section + ("/" + key));
        return entry != values.end() ? std::optional(entry->second) : std::nullopt;
    }

    void write(const char* section, const std::string& key, const std::string& value) override {
        values[section + ("/" + key)] = value;
    }

    void write_section(const char* section, const ProfileEntries& entries) override {
        // The slash in the prefix keeps section In from also erasing Input/x, and erasing first
        // drops keys absent from entries.
        std::erase_if(values, [&](const auto& entry) { return entry.first.starts_with(section + std::string("/")); });
        for (const auto& [key, value] : entries) write(section, key, value);
    }
};

}  // namespace corvel::gui
