/*
 * Routes messages to handler functions by class and identifier, using one context that the
 * functions here share without a lock. A direct send reaches the handler at once, while a queued
 * one waits until KYTMS_ProcessQueued takes it from the front. Both ways end in KYTMS_Dispatch,
 * which can put a reply back in the queue as a new message.
 */
#include "kytms/queue.h"

#include <deque>
#include <utility>

#include "base/cooperate.h"

namespace corvel {
namespace {

constexpr std::size_t queue_capacity = 16;

struct KYTMSQueueSlot {
    KYTMSObject message;
    KYTMSObject result;
    KYTMSMode mode;
};

struct KYTMSHandlerNode {
    FourCC message_class;
    FourCC identifier;
    KYTMSHandler function;
};

struct KYTMSContext {
    std::deque<KYTMSQueueSlot> queue;
    std::vector<KYTMSHandlerNode> handlers;
};

KYTMSContext context;

KYTMSHandler find_handler(FourCC message_class, FourCC identifier) {
    // The search runs from the newest handler to the oldest and takes the first match. A handler
    // for any_code therefore hides an exact one of the same class that was installed before it.
    for (auto node = context.handlers.rbegin(); node != context.handlers.rend(); ++node) {
        if (node->message_class == message_class && (node->identifier == identifier || node->identifier == any_code)) {
            return node->function;
        }
    }
    return nullptr;
}

bool wants_reply(KYTMSMode mode) {
    return mode == KYTMSMode::QueueWithReply || mode == KYTMSMode::DirectWithReply;
}

}  // namespace

void KYTMS_Initialize() {
    context = KYTMSContext{};
}

KYTMSResult KYTMS_InstallHandler(KYTMSHandler handler, FourCC message_class, FourCC identifier) {
    if (!handler) return KYTMSResult::Invalid;
    context.handlers.push_back({message_class, identifier, handler});
    return KYTMSResult::Ok;
}

bool KYTMS_HasHandler(FourCC message_class, FourCC identifier) {
    return find_handler(message_class, identifier) != nullptr;
}

void KYTMSMessage_Setup(KYTMSObject& message, FourCC message_class, FourCC identifier) {
    KYTMSObject_Set(message, "MCLA", {message_class});
    KYTMSObject_Set(message, "MIDE", {identifier});
}

KYTMSResult KYTMS_Send(KYTMSObject message, KYTMSObject* result, KYTMSMode mode) {
    if (!wants_reply(mode)) {
        result = nullptr;
    } else if (!result) {
        return KYTMSResult::Invalid;
    }
    if (mode == KYTMSMode::Direct || mode == KYTMSMode::DirectWithReply) return KYTMS_Dispatch(message, result, mode);

    // With sixteen messages waiting, the next is refused and the queue stays as it was.
    if (context.queue.size() == queue_capacity) return KYTMSResult::QueueFull;
    // The slot gets a copy of the caller's result object, so the handler fills that copy and the
    // caller's own object is not changed later.
    context.queue.push_back({std::move(message), result ? *result : KYTMSObject{}, mode});
    Request_Attention();
    return KYTMSResult::Ok;
}

KYTMSResult KYTMS_Dispatch(const KYTMSObject& message, KYTMSObject* result, KYTMSMode mode) {
    const auto* message_class = KYTMSObject_Get<FourCC>(message, "MCLA");
    const auto* identifier = KYTMSObject_Get<FourCC>(message, "MIDE");
    if (!message_class || !identifier) return KYTMSResult::Invalid;
    const KYTMSHandler handler = find_handler(*message_class, *identifier);
    if (!handler) return KYTMSResult::NoHandler;

    const KYTMSResult outcome = handler(message, result, mode);
    if (!result) return outcome;
    KYTMSObject_SetInt(*result, "MERR", static_cast<int>(outcome));
    // The reply goes out in plain Queue mode, so it can't cause a reply in turn. It needs its own
    // "MCLA" and "MIDE", or its dispatch ends as Invalid.
    return mode == KYTMSMode::QueueWithReply ? KYTMS_Send(*result, nullptr, KYTMSMode::Queue) : outcome;
}

bool KYTMS_ProcessQueued() {
    if (context.queue.empty()) return false;
    // The slot leaves the queue before the handler runs, because the handler may send messages
    // itself. This also frees a place for the reply.
    KYTMSQueueSlot slot = std::move(context.queue.front());
    context.queue.pop_front();
    KYTMS_Dispatch(slot.message, wants_reply(slot.mode) ? &slot.result : nullptr, slot.mode);
    // Messages queued during the dispatch count too, so a lone message whose reply was queued
    // still gives true.
    return !context.queue.empty();
}

}  // namespace corvel
