// Passes each report on to a front end that listens for it as a message. The message system defines the function.
#pragma once

#include <optional>
#include <string_view>

#include "base/scene_position.h"

namespace corvel {

enum class ReportKind { Debug, Warning, PossibleError, FatalError };

void Send_Report(ReportKind kind, std::string_view text, const std::optional<ScenePosition>& position);

}  // namespace corvel
