/*
 * Turns a report into an "Outp" message, with file and line when the position is known, and queues
 * it. Nothing is built when no handler would take it.
 */
#include "base/report_message.h"

#include <algorithm>
#include <array>
#include <utility>

#include "kytms/queue.h"

namespace corvel {

void Send_Report(ReportKind kind, std::string_view text, const std::optional<ScenePosition>& position) {
    constexpr std::array<FourCC, 4> identifiers = {"Dbug", "Warn", "ErrW", "ErrF"};
    // The kind's number picks the entry, so the table must keep the order of ReportKind.
    const FourCC identifier = identifiers[static_cast<std::size_t>(kind)];
    if (!KYTMS_HasHandler("Outp", identifier)) return;

    KYTMSObject message = KYTMSObject_New("FPos");
    if (position) {
        KYTMSObject_SetString(message, "File", position->file);
        KYTMSObject_SetInt(message, "Line", position->line);
    }
    std::string line(text);
    // Except in debug output, a text of several lines is joined into one: "a\nb" is sent as "a b".
    if (kind != ReportKind::Debug) {
        std::ranges::replace(line, '\n', ' ');
        KYTMSObject_SetInt(message, kind == ReportKind::Warning ? FourCC("Warn") : FourCC("Erro"), 0);
    }
    KYTMSObject_SetString(message, "ETxt", std::move(line));
    KYTMSMessage_Setup(message, "Outp", identifier);
    KYTMS_Send(std::move(message), nullptr, KYTMSMode::Queue);
}

}  // namespace corvel
