// Where the engine's message streams end up: the message window, the status bar and the report of the render.

#include "app/application.h"
#include "base/frontend_hooks.h"
#include "base/outside_calls.h"
#include "logic/progress_texts.h"
#include "plugins/extensions.h"
#include "rendering/render_progress.h"
#include "rendering/render_state.h"
#include "views/message_window.h"
#include "views/status_bar.h"

namespace corvel {

using namespace gui;

namespace {

constexpr std::size_t longest_fatal_text = 4095;

void show(MessageLineKind kind, std::string_view text) {
    AddMessageText(kind, text == end_of_report ? "\f" : text);
}

}  // namespace

void Frontend_Clear_Messages() {
    const OutsideCall outside;
    if (!app.settings.keep_messages) ClearMessages();
    ExtEvent(KYT_EVENT_MESSAGES_CLEARED);
}

void Frontend_Edition_Banner() {
    const OutsideCall outside;
    MessagePrintf("This is an unofficial, unsupported compile of Corvel.\n");
}

void Frontend_Stream_Banner(std::string_view text) {
    const OutsideCall outside;
    show(MessageLineKind::Banner, text);
}

void Frontend_Stream_Debug(std::string_view text) {
    const OutsideCall outside;
    show(MessageLineKind::Debug, text);
}

void Frontend_Stream_Warning(std::string_view text) {
    const OutsideCall outside;
    show(MessageLineKind::Warning, text);
}

void Frontend_Stream_Render(std::string_view text) {
    const OutsideCall outside;
    // Frontend_Shellout has announced the frame already.
    if (!StartsWithIgnoringCase(text, "Rendering frame ")) show(MessageLineKind::Render, text);
}

void Frontend_Stream_Statistics(std::string_view text) {
    const OutsideCall outside;
    render.report.statistics.add(text);
    show(MessageLineKind::Statistics, text);
}

void Frontend_Stream_Status(std::string_view text) {
    const OutsideCall outside;
    if (render.request.kind == RenderKind::InsertMenuImage) return;
    if (auto status = StatusText(text, ProgressSize().width, LastRowSeconds())) HoldStatusText(std::move(*status));
}

void Frontend_Stream_Fatal(std::string_view text) {
    const OutsideCall outside;
    std::string& collected = render.report.fatal_text;
    if (text.starts_with("File: ")) {
        AddRule();
    } else if (text != end_of_report) {
        collected += text.substr(0, longest_fatal_text - collected.size());
    }
    show(MessageLineKind::Fatal, text);
}

void Frontend_Parse_Error_Location(std::string_view file, int line, std::string_view, int position,
                                   std::string_view token) {
    const OutsideCall outside;
    if (render.report.parse_error) return;
    render.report.parse_error = ErrorLocation{std::string(file), line, position - static_cast<int>(token.size()) + 1};
}

}  // namespace corvel
