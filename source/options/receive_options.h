// The way from an options object to the engine's settings, and back.
#pragma once

#include "kytms/queue.h"

namespace corvel {

enum class EngineControlState { Idle, AcceptingOptions, RenderRequested, Stopped };
inline EngineControlState engine_control_state = EngineControlState::Idle;

// Checks and applies the options that the object holds and leaves the others alone. `result` receives the echo.
// Refused unless the engine is accepting options.
KYTMSResult Receive_RenderOptions(const KYTMSObject& object, KYTMSObject* result = nullptr,
                                  KYTMSMode mode = KYTMSMode::Direct);

// Stores the current settings in the object.
void Fill_RenderOptions(KYTMSObject& object);

}  // namespace corvel
