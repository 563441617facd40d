// Loads the GUI extensions that the settings file names, and turns away those that do not keep to the interface.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <list>
#include <new>

#include "app/application.h"
#include "app/debug_log.h"
#include "base/messages.h"
#include "logic/paths.h"
#include "platform/process.h"
#include "plugins/extension_node.h"
#include "plugins/extensions.h"
#include "resources/resource.h"
#include "views/menus.h"
#include "views/message_window.h"

namespace corvel::gui {
namespace {

// Extensions already built rely on this layout.
static_assert(sizeof(PointerBlock) == 576 && offsetof(PointerBlock, AssignPixel) == 16 * 8);
static_assert(sizeof(GuiExtensionExchange) == 1072 && offsetof(GuiExtensionExchange, DLLInterfaceVersion) == 80);
// exchange_vars accepts only this exact size, so one more field would shut out the extensions
// built before it.
static_assert(sizeof(GuiExtensionVars) == 37712 && offsetof(GuiExtensionVars, QueuedFiles) == 4296);

// The settings are asked for ExtDll00 to ExtDll31.
constexpr int most_extensions = 32;
// KYT_EXTENSION_MENU_IDS must not be larger than this, or the ranges of neighbouring extensions
// would overlap and owner_of would give a command to the earlier one.
constexpr DWORD menu_id_spacing = 64;
constexpr DWORD oldest_version = 100;
constexpr std::size_t shortest_name = 8;
constexpr std::size_t longest_name = 255;
constexpr int deepest_menu = 16;

// What to tell the user about an extension that is turned away.
using Refusal = std::optional<std::string>;

// The text may hold names that came from an extension. As an argument of "%s" a percent sign in
// them is printed as it stands.
void report(const std::string& text) {
    MessagePrintf("%s", text.c_str());
    DebugLog("%s", text.c_str());
}

// Null becomes an empty text, which the length tests in check_credentials then refuse. The result
// is a copy, so it does not depend on the extension's own memory.
std::string text_of(const char* text) {
    return text != nullptr ? std::string(text, strnlen(text, longest_name)) : "";
}

// "Place ..." is how an unedited template begins.
bool is_real_name(const std::string& text) {
    return text.size() >= shortest_name && !text.starts_with("Place ");
}

// "!QZW" or "QZW!", in either byte order.
bool is_signed(const PointerBlock& slots) {
    // Compares the bytes as they lie in memory, so no byte order has to be assumed. Signature must
    // be four bytes long, since a view of another length equals none of these.
    const std::string_view letters(reinterpret_cast<const char*>(&slots.Signature), sizeof slots.Signature);
    return letters == "!QZW" || letters == "WZQ!" || letters == "QZW!" || letters == "!WZQ";
}

// Walks the menu and, by recursion, its popups, and stops at the first item that does not fit. The
// top menu has depth 0 and popups down to depth 16 are accepted; the limit also ends the walk of a
// menu that contains itself.
bool has_only_own_ids(HMENU menu, DWORD first_id, int depth = 0) {
    constexpr UINT separator_ids[] = {0, 0xFFFF, 0xFFFFFFFF};
    if (depth > deepest_menu) return false;
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        const HMENU popup = GetSubMenu(menu, position);
        const UINT id = GetMenuItemID(menu, position);
        // A popup is judged by its items, not by an ID of its own. The subtraction is unsigned, so
        // one comparison checks both ends: with first_id 1000, ID 1003 gives 3, while 999 wraps to
        // 4294967295 and fails.
        const bool fits = popup != nullptr
                              ? has_only_own_ids(popup, first_id, depth + 1)
                              : id - first_id < KYT_EXTENSION_MENU_IDS || std::ranges::count(separator_ids, id) > 0;
        if (!fits) return false;
    }
    return true;
}

// The node's slots start out as zeros, so whatever the extension does not fill in stays null.
Refusal fetch_pointers(HMODULE library, GuiExtensionNode& node) {
    const auto refuse = [&](const char* reason) {
        return String_Printf("%s '%s'\n  Contact author of '%s'\n", reason, node.file.c_str(), node.file.c_str());
    };
    const auto get_pointers = FindExport<decltype(&KytGuiExtensionGetPointers)>(library, "KytGuiExtensionGetPointers");
    if (get_pointers == nullptr) return refuse("Could not get Init address for GUI Extension DLL");
    PointerBlock& slots = node.slots;
    if (!get_pointers(sizeof slots, &slots)) return refuse("Could not get pointers for GUI extension");
    // These three are required because they are called without a test for null, MenuSelect and
    // MenuTip by ExtMenuSelect and ExtMenuTip. The dispatchers test the optional slots before each
    // call.
    if (!is_signed(slots) || slots.Init == nullptr || slots.MenuSelect == nullptr || slots.MenuTip == nullptr) {
        return refuse("PointerBlock not correctly initialized by GUI extension");
    }
    return std::nullopt;
}

// Expects a node that initialise has filled in. The order matters: the names are checked first
// because the later messages quote them.
Refusal check_credentials(const GuiExtensionNode& node, DWORD version) {
    const std::string subject = String_Printf("GUI extension '%s' ('%s')", node.file.c_str(), node.name.c_str());
    const std::string contact = String_Printf("  Contact %s at %s\n", node.author.c_str(), node.author_email.c_str());
    if (node.name.size() < shortest_name || !is_real_name(node.author) || !is_real_name(node.author_email)) {
        return String_Printf("GUI extension '%s' has invalid name/author/email. Contact author of add-in.\n",
                             node.file.c_str());
    }
    // The hundreds are the major version and must be equal: 100 to 199 count as one family. A
    // later version within the family gets as far as the last test, which refuses it.
    if (version / 100 != KYT_EXTENSION_VERSION / 100) {
        return String_Printf("%s is wrong version (%lu)\n  Contact %s <%s>\n", subject.c_str(), version,
                             node.author.c_str(), node.author_email.c_str());
    }
    // Must come before the check of the IDs: for an invalid handle GetMenuItemCount gives -1, the
    // loop there would not run at all, and the menu would pass.
    if (!IsMenu(node.menu)) return subject + " has no menu\n" + contact;
    if (!has_only_own_ids(node.menu, node.first_menu_item)) return subject + " has invalid menu ID's\n" + contact;
    if (version > KYT_EXTENSION_VERSION) {
        DebugLog("%s is for a later version of KYT (DLLInterfaceVersion is %04lx)\n", subject.c_str(), version);
        return subject + " is for a later version of Corvel\n" + contact;
    }
    return std::nullopt;
}

// Init receives the host's details in the exchange and leaves its own answers in the same
// structure, which lives only for this call. What is needed later is therefore copied to the node.
Refusal initialise(GuiExtensionNode& node) {
    GuiExtensionExchange exchange{};
    exchange.HostTexts[0] = exchange.HostTexts[1] = "";
    exchange.HostInterfaceVersion = KYT_EXTENSION_VERSION;
    exchange.FirstMenuItem = node.first_menu_item;
    exchange.Instance = app.instance;
    exchange.MainWindow = app.main_window;
    exchange.Callback = GuiExtensionCallback;
    const bool started = node.slots.Init(node.slots.InstanceID, sizeof exchange, &exchange);

    // Copied before the result is looked at, as the message about a failed Init names the author.
    node.name = text_of(exchange.Name);
    node.author = text_of(exchange.Author);
    node.author_email = text_of(exchange.AuthorEmail);
    node.menu = exchange.hMenu;
    if (!started) {
        return String_Printf("Init () failed (return code == 0) for GUI extension '%s'\n  Contact %s <%s>\n",
                             node.file.c_str(), node.author.c_str(), node.author_email.c_str());
    }
    // Can be done only after Init, which supplies the version. With the slot null, ExtAssignPixel
    // passes over such an extension.
    if (exchange.DLLInterfaceVersion == oldest_version) node.slots.AssignPixel = nullptr;
    return check_credentials(node, exchange.DLLInterfaceVersion);
}

// Returns false, with nothing changed, when there is no memory for the node.
bool admit(GuiExtensionNode& node) {
    std::list<GuiExtensionNode> place;
    try {
        // The only allocation for the list happens here, before the menu is touched. The splice at
        // the end relinks this element without allocating, so it cannot fail halfway.
        place.push_back(std::move(node));
    } catch (const std::bad_alloc&) {
        report("Memory allocation error\n");
        return false;
    }
    // The node passed in has been moved from, so its texts must be read from the list element.
    const GuiExtensionNode& admitted = place.front();
    const HMENU menu = PopupMenu(Popup::Extensions);
    // Only the first extension finds this entry. For later ones the call fails, which does no
    // harm.
    DeleteMenu(menu, CMD_NO_EXTENSIONS_LOADED, MF_BYCOMMAND);
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(admitted.menu), admitted.name.c_str());
    report(String_Printf("GUI Extension '%s' loaded from '%s'\n  Report any problems to %s <%s>\n",
                         admitted.name.c_str(), admitted.file.c_str(), admitted.author.c_str(),
                         admitted.author_email.c_str()));
    loaded_extensions.splice(loaded_extensions.end(), place);
    return true;
}

void load_extension(int ini_number, const std::string& path) {
    GuiExtensionNode node;
    node.ini_number = ini_number;
    node.file = FileNameWithExtension(path);
    // Counts admitted extensions, not INI numbers, so one that is turned away leaves its range to
    // the next. If the first is admitted and the second refused, the third starts at
    // CMD_EXTENSION_FIRST + 64.
    node.first_menu_item = CMD_EXTENSION_FIRST + menu_id_spacing * static_cast<DWORD>(loaded_extensions.size());

    // A relative name is never looked for in the current folder, which may be that of somebody else's scene.
    const std::string full_path = CompletePath(path, app.paths.program_folder);
    // The flag lets the extension's own dependent libraries be found in its folder. It needs an
    // absolute path.
    const HMODULE library = LoadLibraryEx(full_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        // The error code is read here, before the calls in report can overwrite it.
        DebugLog("Loading '%s' failed, error code is %08lx\n", full_path.c_str(), GetLastError());
        return report(String_Printf("Could not load GUI Extension DLL '%s'\n", node.file.c_str()));
    }
    Refusal refusal = fetch_pointers(library, node);
    if (!refusal) refusal = initialise(node);
    // A refused extension and one for which there was no memory both fall through to FreeLibrary.
    // In the second case admit has already reported the reason, so refusal is empty.
    if (!refusal && admit(node)) return;
    if (refusal) report(*refusal);
    FreeLibrary(library);
}

void log_summary(const GuiExtensionNode& node) {
    const auto text = [](const char* label, const std::string& value) {
        DebugLog("  %-17s: '%s'\n", label, value.c_str());
    };
    const auto word = [](const char* label, auto value) {
        // bit_cast accepts only values of the size of UINT_PTR, which is why the menu ID below is
        // widened first. An empty slot shows as sixteen zeros.
        DebugLog("  %-17s: %016llX\n", label, std::bit_cast<UINT_PTR>(value));
    };
    const PointerBlock& slots = node.slots;
    DebugLog("\nExtension DLL '%s'\n\n", node.file.c_str());
    text("Name", node.name);
    text("Author", node.author);
    text("AuthorEmail", node.author_email);
    DebugLog("  %-17s: %d\n", "IniID", node.ini_number);
    word("Init", slots.Init);
    word("Destroy", slots.Destroy);
    word("MenuSelect", slots.MenuSelect);
    word("Event", slots.Event);
    word("DisplayPlot", slots.DisplayPlot);
    word("DisplayPlotRect", slots.DisplayPlotRect);
    word("WinPrePixel", slots.WinPrePixel);
    word("WinPostPixel", slots.WinPostPixel);
    word("WinSystem", slots.WinSystem);
    word("CleanupAll", slots.CleanupAll);
    word("BufferMessage", slots.BufferMessage);
    word("ParseToolCommand", slots.ParseToolCommand);
    word("DragFunction", slots.DragFunction);
    word("FirstMenuItem", UINT_PTR{node.first_menu_item});
    word("InstanceID", slots.InstanceID);
    word("hMenu", node.menu);
    word("AssignPixel", slots.AssignPixel);
}

}  // namespace

// Gaps in the numbering are allowed: an empty entry is passed over and the search goes on to the
// last number.
void LoadGuiExtensions() {
    bool any_named = false;
    for (int number = 0; number < most_extensions; ++number) {
        const std::string path = MainIni().text("GuiExtensions", String_Printf("ExtDll%02d", number));
        if (path.empty()) continue;
        // exchange returns the former value, so the notice appears once, ahead of the first
        // extension's own messages.
        if (!std::exchange(any_named, true)) {
            AddRule();
            MessagePrintf("GUI extensions are not part of Corvel, whose makers take no responsibility for them.\n");
            MessagePrintf("Please report their faults to their own authors, and not as faults of Corvel.\n");
        }
        load_extension(number, path);
    }
    if (any_named) AddRule();
    if (!loaded_extensions.empty()) DebugLog("\nGUI extension summary:\n");
    for (const GuiExtensionNode& node : loaded_extensions) log_summary(node);
}

}  // namespace corvel::gui
