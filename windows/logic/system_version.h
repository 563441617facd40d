// What start-up learns about the kind of Windows it runs on.
#pragma once

#include <string>

namespace corvel::gui {

enum class SystemFamily { Windows95, WindowsNT, Other };

struct SystemVersion {
    SystemFamily family = SystemFamily::Other;
    unsigned major = 0;
    unsigned minor = 0;
};

// As the debugging output reports it.
std::string DescribeSystem(const SystemVersion& version);

// The processor time of the process is only known on the NT family.
bool HasProcessTimes(const SystemVersion& version);

}  // namespace corvel::gui
