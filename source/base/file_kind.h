// What a file is for. The kind selects the extensions tried when it is looked for, and tells the front end what it is
// asked to permit.
#pragma once

namespace corvel {

enum class FileKind {
    Unknown,
    Targa,
    PNG,
    PPM,
    PGM,
    GIF,
    IFF,
    JPEG,
    TIFF,
    BMP,
    Scene,
    Include,
    INI,
    CSV,
    Text,      // the log file of a message stream
    UserData,  // opened by #fopen
    Density,
    Cache,  // radiosity samples and photon maps
    Log,
    Font,
};

}  // namespace corvel
