/*
 * Gathers the noted features as bits in `features_used` and turns them into one warning. Noting a
 * feature twice changes nothing, and the names appear in table order, not in order of use:
 * Radiosity (0x01) and then Spline (0x08) give 0x09 and the list "spline, radiosity".
 */
#include "base/experimental.h"

#include <string>
#include <utility>

#include "base/messages.h"

namespace corvel {
namespace {

// A feature without an entry here would be noted but never listed.
constexpr std::pair<Experimental, const char*> feature_names[] = {
    {Experimental::Spline, "spline"},
    {Experimental::Radiosity, "radiosity"},
    {Experimental::SlopePattern, "slope pattern"},
    {Experimental::FunctionHeightField, "function '.hf'"},
    {Experimental::TIFF, "TIFF image support"},
};

unsigned features_used = 0;

}  // namespace

void Note_Experimental(Experimental feature) {
    features_used |= static_cast<unsigned>(feature);
}

void Report_Experimental_Features() {
    std::string list;
    for (const auto& [feature, name] : feature_names) {
        if (features_used & static_cast<unsigned>(feature)) list.append(list.empty() ? "" : ", ").append(name);
    }
    // Cleared before the warning is given, so the next frame starts empty even if Report_Warning
    // should not return.
    Clear_Experimental_Features();
    if (list.empty()) return;
    Report_Warning(0,
                   "This rendering uses the following experimental feature(s): %s.\n"
                   "The design and implementation of these features is likely to change in future versions\n"
                   "of Corvel. Full backward compatibility with the current implementation is NOT guaranteed.",
                   list.c_str());
}

void Clear_Experimental_Features() {
    features_used = 0;
}

}  // namespace corvel
