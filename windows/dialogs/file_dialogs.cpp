/*
 * Asks for file names through GetOpenFileName. Each public function describes its dialog in a
 * Question and passes it to ask, which returns the texts the dialog wrote into one large buffer.
 * The single-file functions reduce these to an optional name with only, while AskForQueueFiles
 * joins a multiple selection into paths. Cancelling gives no value or an empty list.
 */
#include "dialogs/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <initializer_list>

#include "app/application.h"
#include "logic/paths.h"

namespace corvel::gui {
namespace {

// Enough for the names of a whole queue.
constexpr std::size_t answer_size = 1 << 16;

struct Filter {
    const char* description;
    const char* pattern;
};

constexpr Filter renderable_files{"Kyt source and INI (*.kyt;*.ini)", "*.kyt;*.ini"};
constexpr Filter scene_files{"Kyt files (*.kyt)", "*.kyt"};
constexpr Filter ini_files{"INI files (*.ini)", "*.ini"};
constexpr Filter text_files{"Text Files (*.txt)", "*.txt"};
constexpr Filter bitmap_files{"BMP files (*.bmp)", "*.bmp"};
constexpr Filter all_files{"All Files (*.*)", "*.*"};

struct Question {
    const char* title;
    const char* extension;
    std::initializer_list<Filter> filters;
    DWORD flags = 0;
};

// The request holds pointers into question, answer and folder, so these must outlive it, and
// answer must not be resized before the dialog has returned.
OPENFILENAME InitOpenFileName(HWND owner, const Question& question, std::string& answer, const std::string& folder) {
    OPENFILENAME request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrTitle = question.title;
    request.lpstrDefExt = question.extension;
    request.lpstrFile = answer.data();
    request.nMaxFile = static_cast<DWORD>(answer.size() - 1);
    request.lpstrInitialDir = folder.c_str();
    request.Flags = question.flags | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR |
                    (app.windows95_interface ? OFN_EXPLORER : 0);
    return request;
}

// The zero-terminated texts that the dialog has written; none if it was cancelled.
std::vector<std::string> ask(HWND owner, const Question& question, const std::string& folder, std::string answer) {
    std::string filters;
    // Description and pattern each end in a zero, as in "INI files (*.ini)", zero, "*.ini", zero.
    // The terminator that c_str supplies is the second zero in a row, which ends the whole list.
    for (const Filter& filter : question.filters)
        filters += std::string(filter.description) + '\0' + filter.pattern + '\0';
    // Growing the string keeps the suggested name at the front, where the dialog picks it up as
    // its first entry, and fills the rest with zeros.
    answer.resize(answer_size);
    const std::string start_folder = FolderText(folder);
    OPENFILENAME request = InitOpenFileName(owner, question, answer, start_folder);
    request.lpstrFilter = filters.c_str();
    // False on failure as well as on cancel; callers see no difference.
    if (!GetOpenFileName(&request)) return {};

    // A single name returns before the blanks are replaced below, so a blank within it survives.
    if ((question.flags & OFN_ALLOWMULTISELECT) == 0) return {answer.c_str()};
    // The old-style dialog gives short names and separates them by blanks.
    if (!app.windows95_interface) std::ranges::replace(answer, ' ', '\0');
    std::vector<std::string> texts;
    // Steps over each text and its zero until it meets an empty one. "C:\kyt", "a.kyt" and "b.kyt"
    // give three texts, the first step being 6 + 1 characters.
    for (const char* text = answer.c_str(); *text != '\0'; text += texts.back().size() + 1) texts.emplace_back(text);
    return texts;
}

std::optional<std::string> only(const std::vector<std::string>& texts) {
    return texts.empty() ? std::nullopt : std::optional(texts.front());
}

}  // namespace

std::optional<std::string> AskForRenderFile(HWND owner, const std::string& folder, const std::string& name) {
    return only(ask(owner, {"Render File", "kyt", {renderable_files, scene_files, ini_files, text_files, all_files}},
                    folder, name));
}

std::optional<std::string> AskForIniFile(HWND owner, const std::string& folder) {
    return only(ask(owner, {"Choose INI File", "ini", {ini_files, text_files, all_files}}, folder, ""));
}

std::optional<std::string> AskForTileFile(const std::string& folder, const std::string& name) {
    return only(ask(app.main_window, {"Tile Bitmap File", "bmp", {bitmap_files}}, folder, name));
}

std::vector<std::string> AskForQueueFiles(HWND owner, const std::string& folder) {
    std::vector<std::string> files =
        ask(owner, {"Add to Queue", "kyt", {renderable_files, scene_files, ini_files, all_files}, OFN_ALLOWMULTISELECT},
            folder, "");
    // One chosen file already comes as a full path, and a cancelled dialog as no text at all, so
    // neither needs joining.
    if (files.size() < 2) return files;
    // Several files come as their folder and then their names.
    const std::string chosen_folder = files.front();
    // The folder is copied out first and then removed, so that the loop joins only names to it: a
    // folder and two names become two lower-case paths.
    files.erase(files.begin());
    for (std::string& file : files) file = LowerCase(JoinPath(chosen_folder, file));
    return files;
}

}  // namespace corvel::gui
