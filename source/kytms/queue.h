// Delivers KYTMS messages to their handlers, at once or through a short queue that the engine drains when it polls.
// Only the engine's thread may use it.
#pragma once

#include "kytms/kytms.h"

namespace corvel {

enum class KYTMSMode {
    Queue = 1,
    QueueWithReply,  // the handler's result object is queued as a message of its own
    DirectWithReply,
    Direct,
};

// `result` is null in the modes without a reply.
using KYTMSHandler = KYTMSResult (*)(const KYTMSObject& message, KYTMSObject* result, KYTMSMode mode);

// Removes every handler and empties the queue, which is how a process starts.
void KYTMS_Initialize();

// The handler installed last wins. The identifier `any_code` takes every message of the class.
KYTMSResult KYTMS_InstallHandler(KYTMSHandler handler, FourCC message_class, FourCC identifier);
// Lets a sender skip building a message that nobody would receive.
bool KYTMS_HasHandler(FourCC message_class, FourCC identifier);

void KYTMSMessage_Setup(KYTMSObject& message, FourCC message_class, FourCC identifier);

// The direct modes return what the handler returned; a result object also receives it under "MERR".
KYTMSResult KYTMS_Send(KYTMSObject message, KYTMSObject* result, KYTMSMode mode);
KYTMSResult KYTMS_Dispatch(const KYTMSObject& message, KYTMSObject* result, KYTMSMode mode);

// Dispatches the oldest queued message, if any. Returns whether more are waiting.
bool KYTMS_ProcessQueued();

}  // namespace corvel
