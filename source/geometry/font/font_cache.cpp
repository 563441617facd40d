#include "geometry/font/font_cache.h"

#include <map>
#include <utility>

#include "base/charset.h"
#include "base/file_location.h"
#include "base/messages.h"

namespace corvel {
namespace {

std::map<std::string, FontFileInfo> fonts_by_name;

Array<std::uint8_t> read_all(InputFileStream& stream) {
    Array<std::uint8_t> bytes;
    for (int byte = FileStream_Read_Byte(stream); byte != end_of_file; byte = FileStream_Read_Byte(stream)) {
        bytes.push_back(static_cast<std::uint8_t>(byte));
    }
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
