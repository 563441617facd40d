// The radiosity cache file, which carries the top-level samples from one render to a later one. It is text, and the
// first letter of a line says what the line holds; other lines are comments.
//
//     C<depth> <x> <y> <z> <normal> <red> <green> <blue> <mean distance> <nearest distance> <nearest direction>
//     B<brightness>
//     P                                              the pretrace was completed
//
// A direction is six hexadecimal digits, two for each component: 00 is -1, 7f is 0 and fe is 1.
#pragma once

#include <optional>

#include "base/file_stream.h"
#include "render/radiosity/octree.h"

namespace corvel {

// What a file says besides its samples.
struct RadiosityCacheNotes {
    std::optional<double> brightness;
    bool pretrace_done = false;
};

// Adds the file's samples to the tree, for reuse within the error bound, and reports their number. Damaged lines are
// skipped.
RadiosityCacheNotes Read_Radiosity_Cache(InputFileStream& stream, Octree& tree, double error_bound);

// Both leave out all but top-level samples.
void Write_Radiosity_Sample(const RadiositySample& sample, OutputFileStream& stream);
void Write_Radiosity_Cache(const Octree& tree, OutputFileStream& stream);

void Write_Radiosity_Brightness(double brightness, OutputFileStream& stream);
void Write_Radiosity_Pretrace_Mark(OutputFileStream& stream);

}  // namespace corvel
