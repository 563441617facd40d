#include "logic/system_version.h"

namespace corvel::gui {

std::string DescribeSystem(const SystemVersion& version) {
    constexpr unsigned windows98_minor = 10;
    switch (version.family) {
        case SystemFamily::Windows95:
            return version.major > 4 || (version.major == 4 && version.minor >= windows98_minor)
                       ? "Win95 or later detected\nWin98 or later detected\n"
                       : "Win95 or later detected\n";
        case SystemFamily::WindowsNT: return HasProcessTimes(version) ? "WinNT detected\n" : "";
        case SystemFamily::Other: return "";
    }
    return "";
}

bool HasProcessTimes(const SystemVersion& version) {
    constexpr unsigned first_nt_with_process_times = 4;
    return version.family == SystemFamily::WindowsNT && version.major >= first_nt_with_process_times;
}

}  // namespace corvel::gui
