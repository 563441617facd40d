// The way from an options object to the engine's settings, and back.
#pragma once

#include <vector>

#include "kytms/queue.h"
#include "options/render_options.h"

namespace corvel {

enum class EngineControlState { Idle, AcceptingOptions, RenderRequested, Stopped };
inline EngineControlState engine_control_state = EngineControlState::Idle;

// Checks and applies the options that the object holds and leaves the others alone. `result` receives the echo.
// Refused unless the engine is accepting options.
KYTMSResult Receive_RenderOptions(const KYTMSObject& object, KYTMSObject* result = nullptr,
                                  KYTMSMode mode = KYTMSMode::Direct);

// Stores the current settings in the object, in such a way that receiving it gives the same render.
void Fill_RenderOptions(KYTMSObject& object);

// The object's Declare list, without the entries whose value is a text.
std::vector<OptionDeclaration> Numeric_Declarations(const KYTMSObject& object);

}  // namespace corvel
