// Changes to an input that respect its format. Random bytes rarely get past a parser or a checksum; these do.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "targets.h"

namespace corvel::fuzz {

using Random = std::minstd_rand;

// The reserved words, or the options' keys and switches.
std::vector<std::string> Dictionary(Format format);

// Changes one number, word or block.
void Mutate_Text(std::string& text, const std::vector<std::string>& dictionary, Random& random);

// Copies a keyword of `other`, with its values or its block, into `text`.
void Splice_Text(std::string& text, const std::string& other, Random& random);

void Repair_PNG_Checksums(std::string& file);

}  // namespace corvel::fuzz
