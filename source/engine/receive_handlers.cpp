/*
 * Lets a front end set options, request or stop a render, and read or write INI files by message.
 * The render handlers do no rendering: they check engine_control_state, move it on or raise the
 * abort flag, and leave the rest of the engine to act on that. The table ties each handler to its
 * message, and Engine_Init has it installed once per process.
 */
#include <algorithm>

#include "base/cooperate.h"
#include "engine/engine_messages.h"
#include "options/ini_reader.h"
#include "options/ini_writer.h"
#include "options/receive_options.h"

namespace corvel {
namespace {

using enum EngineControlState;

KYTMSResult Receive_RenderAll(const KYTMSObject&, KYTMSObject*, KYTMSMode) {
    if (engine_control_state != AcceptingOptions) return KYTMSResult::Invalid;
    engine_control_state = RenderRequested;
    return KYTMSResult::Ok;
}

KYTMSResult Receive_RenderArea(const KYTMSObject& message, KYTMSObject*, KYTMSMode) {
    if (engine_control_state != AcceptingOptions) return KYTMSResult::Invalid;
    // All four edges are checked before the first is stored, so a refused message leaves the
    // options untouched. A missing edge gives Invalid, one that is not an integer WrongType.
    for (const FourCC key : std::initializer_list<FourCC>{"Left", "Righ", "Top ", "Bott"}) {
        if (!KYTMSObject_Exist(message, key)) return KYTMSResult::Invalid;
        if (!KYTMSObject_GetInt(message, key)) return KYTMSResult::WrongType;
    }
    const auto edge = [&](FourCC key) { return NumberOrFraction{.number = *KYTMSObject_GetInt(message, key)}; };
    options.start_column = edge("Left");
    options.end_column = edge("Righ");
    options.start_row = edge("Top ");
    options.end_row = edge("Bott");
    engine_control_state = RenderRequested;
    return KYTMSResult::Ok;
}

// Before a render is requested, stopping just closes the door to further requests. After that it
// raises the abort flag and leaves the state alone, and once stopped there is nothing to stop.
KYTMSResult Receive_RenderStop(const KYTMSObject&, KYTMSObject*, KYTMSMode) {
    if (engine_control_state == AcceptingOptions) {
        engine_control_state = Stopped;
    } else if (engine_control_state == RenderRequested) {
        User_Abort_Flag = true;
    } else {
        return KYTMSResult::Invalid;
    }
    return KYTMSResult::Ok;
}

KYTMSResult Receive_ReadINI(const KYTMSObject& message, KYTMSObject* result, KYTMSMode) {
    const auto name = KYTMSObject_GetString(message, "IFil");
    // The settings read go into the reply, so a sender that asks for none is refused.
    return name && result ? Read_Ini_File(*name, *result) : KYTMSResult::Invalid;
}

KYTMSResult Receive_WriteINI(const KYTMSObject& message, KYTMSObject*, KYTMSMode) {
    const auto name = KYTMSObject_GetString(message, "IFil");
    const auto* settings = KYTMSObject_Get<KYTMSObject>(message, options_class);
    return name && settings ? Write_Ini_File(*name, *settings) : KYTMSResult::Invalid;
}

struct ReceiveHandler {
    KYTMSHandler function;
    FourCC message_class;
    FourCC identifier;
};

constexpr ReceiveHandler receive_handlers[] = {
    {Receive_RenderOptions, "Ctrl", "ROpt"}, {Receive_RenderAll, "Ctrl", "RAll"}, {Receive_RenderArea, "Ctrl", "RAre"},
    {Receive_RenderStop, "Ctrl", "RSto"},    {Receive_ReadINI, "IniO", "RIni"},   {Receive_WriteINI, "IniO", "WIni"},
};

bool install(const ReceiveHandler& handler) {
    return KYTMS_InstallHandler(handler.function, handler.message_class, handler.identifier) == KYTMSResult::Ok;
}

}  // namespace

void Install_Receive_Handlers() {
    // Stops at the first handler that cannot be installed, leaving those after it out.
    KYTMS_ASSERT(std::ranges::all_of(receive_handlers, install), "Installing KYTMS receive handler functions failed.");
}

}  // namespace corvel
