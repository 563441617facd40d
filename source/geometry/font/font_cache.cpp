/*
 * Loads a font when its name is first asked for and hands out the same entry for that name until
 * Free_Font_Files empties the table.
 */
#include "geometry/font/font_cache.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/charset.h"
#include "base/file_location.h"
#include "base/messages.h"

namespace corvel {
namespace {

// Map entries stay put when others are added, so references handed out remain valid until the
// table is cleared.
std::map<std::string, FontFileInfo> fonts_by_name;

// Goes by the file's size, since a device may never end.
Array<std::uint8_t> read_all(InputFileStream& stream) {
    Array<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(FileStream_Size(stream), 0)));
    // Shrinks the array to what was actually read, so a short read leaves no trailing zeros.
    bytes.resize(FileStream_Read_Some(stream, bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace

FontFileInfo& Open_Font_File(const std::string& name) {
    if (const auto known = fonts_by_name.find(name); known != fonts_by_name.end()) return known->second;

    const InputStreamPtr stream = Locate_Open_Input_File(name, FileKind::Font);
    if (!stream) Report_Error("Can't open font file.");
    const PreferredMap map = charset == Charset::Ascii ? PreferredMap::MacintoshRoman : PreferredMap::WindowsUnicode;
    return fonts_by_name.emplace(name, Load_Font(stream->name, read_all(*stream), map)).first->second;
}

void Free_Font_Files() {
    fonts_by_name.clear();
}

}  // namespace corvel
