// Saves a file so that a failure leaves its predecessor as it was.
#pragma once

#include <functional>
#include <string>

#include "base/file_stream.h"

namespace corvel {

// Has `write` fill a draft beside the file, and puts the draft in the file's place once it is complete. Returns false
// if the file is refused or anything fails.
bool Replace_File(const std::string& name, FileKind kind, const std::function<void(OutputFileStream&)>& write);

}  // namespace corvel
