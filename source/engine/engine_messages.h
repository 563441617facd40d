// The KYTMS messages through which a front end can drive the engine and follow it. A message that nobody has installed
// a handler for is not built.
#pragma once

#include "kytms/progress_messages.h"

namespace corvel {

// For the classes "Ctrl" and "IniO".
void Install_Receive_Handlers();

void Send_InitInfo();
void Send_RenderOptions();
void Send_RenderStatistics();
void Send_RenderDone();

}  // namespace corvel
