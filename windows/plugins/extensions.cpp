/*
 * Passes what happens in the front end and the engine on to the loaded extensions, through the
 * function pointers that each has put in its slots. Calls walk the shared list in load order and
 * skip an extension whose optional slot is null. How several answers become one differs: they are
 * combined, the first taker ends the walk, or the last extension decides. Once ExtDestroyAll has
 * emptied the list, the calls find nobody and give their default answers.
 */
#include "plugins/extensions.h"

#include <array>

#include "app/application.h"
#include "base/outside_calls.h"
#include "logic/paths.h"
#include "plugins/extension_node.h"

namespace corvel::gui {
namespace {

// Each extension gets the same argument values, so behind a pointer a later one sees what an
// earlier one has changed.
template <typename Slot, typename... Arguments>
void call_all(Slot PointerBlock::*slot, Arguments... arguments) {
    if (!ExtActive()) return;
    for (GuiExtensionNode& node : loaded_extensions) {
        if (node.slots.*slot != nullptr) (node.slots.*slot)(node.id(), arguments...);
    }
}

// For the pixel calls: each call of an extension counts as an outside call, so that a pixel that reaches none costs no
// more than a look at the slots.
template <typename Slot, typename... Arguments>
void call_all_from_engine(Slot PointerBlock::*slot, Arguments... arguments) {
    if (!ExtActive()) return;
    for (GuiExtensionNode& node : loaded_extensions) {
        if (node.slots.*slot == nullptr) continue;
        const OutsideCall outside;
        (node.slots.*slot)(node.id(), arguments...);
    }
}

// The first extension that answers with something other than zero ends the walk; those after it
// are not told.
template <typename Slot, typename... Arguments>
bool call_until_taken(Slot PointerBlock::*slot, Arguments... arguments) {
    if (!ExtActive()) return false;
    for (GuiExtensionNode& node : loaded_extensions) {
        if (node.slots.*slot != nullptr && (node.slots.*slot)(node.id(), arguments...)) return true;
    }
    return false;
}

// Lets extensions read and change the colour in place as five floats. The assertion stops the
// build if Colour changes size.
float* channels(Colour* colour) {
    static_assert(sizeof(Colour) == 5 * sizeof(float));
    return reinterpret_cast<float*>(colour);
}

GuiExtensionNode* owner_of(int command) {
    for (GuiExtensionNode& node : loaded_extensions) {
        // The difference is unsigned, so commands below the range fail too: with first_menu_item
        // 1064, command 1070 gives 6, but 1063 wraps to 4294967295.
        if (command - node.first_menu_item < KYT_EXTENSION_MENU_IDS) return &node;
    }
    return nullptr;
}

}  // namespace

// Does not ask ExtActive, so extensions are also told of the end while their use is switched off.
void ExtDestroyAll() {
    for (GuiExtensionNode& node : loaded_extensions) {
        if (node.slots.Destroy != nullptr) node.slots.Destroy(node.id());
    }
    loaded_extensions.clear();
}

DWORD ExtEvent(GuiExtensionEvent event, DWORD argument) {
    if (!ExtActive()) return 0;
    DWORD answers = 0;
    for (GuiExtensionNode& node : loaded_extensions) {
        // Every extension is asked, and the bits of their answers are merged: 1 and 4 give 5.
        if (node.slots.Event != nullptr) answers |= node.slots.Event(node.id(), event, argument);
    }
    return answers;
}

bool ExtPoll(int level) {
    // With a limit of 9, levels 0 to 8 are sent and 9 is not.
    if (level < extension_poll_limit) ExtEvent(KYT_EVENT_POLL, level);
    // The limit is read afresh, since an extension may have changed it during the poll. A limit of
    // 1 still gives true after level 5 was held back; only 0 or less ends the interest.
    return ExtActive() && extension_poll_limit > 0;
}

void ExtDisplayPlot(int x, int y, int red, int green, int blue, int alpha) {
    call_all_from_engine(&PointerBlock::DisplayPlot, x, y, red, green, blue, alpha);
}

void ExtDisplayPlotRect(int x1, int y1, int x2, int y2, int red, int green, int blue, int alpha) {
    call_all_from_engine(&PointerBlock::DisplayPlotRect, x1, y1, x2, y2, red, green, blue, alpha);
}

void ExtWinPrePixel(int x, int y, Colour* colour) {
    call_all_from_engine(&PointerBlock::WinPrePixel, x, y, channels(colour));
}

void ExtWinPostPixel(int x, int y, Colour* colour) {
    call_all_from_engine(&PointerBlock::WinPostPixel, x, y, channels(colour));
}

bool ExtAssignPixel(int x, int y, Colour* colour) {
    if (!ExtActive()) return false;
    bool assigned = false;
    for (GuiExtensionNode& node : loaded_extensions) {
        if (node.slots.AssignPixel == nullptr) {
            // An extension without the slot counts as answering no, so it cancels the yes of one
            // loaded before it.
            assigned = false;
            continue;
        }
        const OutsideCall outside;
        assigned = node.slots.AssignPixel(node.id(), x, y, channels(colour));
    }
    return assigned;
}

void ExtBufferMessage(MessageLineKind kind, std::string_view text) {
    // The view need not end in a zero, so the extensions get a copy that does. The temporary lives
    // until call_all has returned. Testing first saves the copy when nobody listens.
    if (ExtActive()) call_all(&PointerBlock::BufferMessage, static_cast<int>(kind), std::string(text).c_str());
}

std::string ExtParseToolCommand(const std::string& command) {
    std::array<char, KYT_TOOL_COMMAND_SIZE> buffer{};
    // Cut to the extensions' buffer, a longer command would run shortened: it goes on as it stands.
    if (command.size() >= buffer.size() || !ExtActive()) return command;
    command.copy(buffer.data(), command.size());
    // The extensions edit one buffer in turn, each working on the result of the one before.
    call_all(&PointerBlock::ParseToolCommand, buffer.data());
    // An extension may have filled the buffer to its last character; this keeps the text
    // terminated.
    buffer.back() = '\0';
    // An emptied buffer does not cancel the command: the original is used.
    return buffer.front() != '\0' ? buffer.data() : command;
}

std::optional<int> ExtWinSystem(const std::string& command) {
    int exit_code = 0;
    // An extension that takes the command without setting a code reports 0, which differs from the
    // empty result when none took it.
    if (call_until_taken(&PointerBlock::WinSystem, command.c_str(), &exit_code)) return exit_code;
    return std::nullopt;
}

bool ExtDragFunction(const std::string& file, GuiExtensionDragReason reason) {
    return !IsRenderable(file) && call_until_taken(&PointerBlock::DragFunction, file.c_str(), static_cast<int>(reason));
}

DWORD ExtMenuSelect(int command) {
    GuiExtensionNode* node = ExtActive() ? owner_of(command) : nullptr;
    // MenuSelect needs no null test, because fetch_pointers refuses an extension without it. The
    // extension sees its items numbered from 0, whatever range it was given.
    return node != nullptr ? node->slots.MenuSelect(node->id(), command - node->first_menu_item) : 1;
}

std::string ExtMenuTip(int command) {
    if (!app.settings.use_extensions) return "Extensions Disabled";
    GuiExtensionNode* node = owner_of(command);
    const char* tip = node != nullptr ? node->slots.MenuTip(node->id(), command - node->first_menu_item) : nullptr;
    // A std::string must not be built from a null pointer, so a missing tip or owner becomes an
    // empty text.
    return tip != nullptr ? tip : "";
}

}  // namespace corvel::gui
