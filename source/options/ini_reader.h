// Reads command-line words and INI files into an options object. Nothing here but Apply_Ini_File changes a setting.
#pragma once

#include <string>
#include <string_view>

#include "kytms/kytms.h"

namespace corvel {

// One line of an INI file: any number of switches and INI file names, then perhaps a scene name or "Key=value".
KYTMSResult Parse_Option_Word(std::string_view text, KYTMSObject& object);

// One element of the argument vector. The command line has already been split, so a switch or a file name runs
// to the end of the element, whatever it contains.
KYTMSResult Parse_Argument(std::string_view argument, KYTMSObject& object);

// Reads the lines before the first section of "name", or the one section of "name[section]".
KYTMSResult Read_Ini_File(std::string_view specification, KYTMSObject& object);

// Reads an INI file and applies it to the options. Fatal if it cannot be read.
void Apply_Ini_File(const std::string& specification);

}  // namespace corvel
