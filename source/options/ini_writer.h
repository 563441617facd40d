// Writes an options object as INI text that reads back to the same options.
#pragma once

#include <string>

#include "base/file_stream.h"
#include "options/option_table.h"

namespace corvel {

// Writes nothing for an option that the object lacks.
void Write_INI(const IniOptionRow& row, const KYTMSObject& object, OutputFileStream& stream);

KYTMSResult Write_Ini_File(const std::string& name, const KYTMSObject& object);

// Writes the options of this run if Create_Ini asks for it.
void Process_Create_Ini();

}  // namespace corvel
