/*
 * Holds the settings record and resets it with state kept elsewhere; the record goes first because
 * `language_version` is copied from it.
 */
#include "options/render_options.h"

#include "base/cooperate.h"
#include "base/file_location.h"
#include "base/streams.h"
#include "options/animation.h"

namespace corvel {

RenderOptions options;

void Set_Option_Defaults() {
    options = RenderOptions{};
    animation = AnimationState{};
    language_version = options.version;
    library_paths.clear();
    warning_level = default_warning_level;
    test_abort_count = 0;
}

}  // namespace corvel
