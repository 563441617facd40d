// Keeps track of how deeply the scene nests, so that neither the parser nor anything that later walks what it built
// can run out of stack. The calls that statements make are declared in parsing.h.
#pragma once

#include "base/scoped_value.h"

namespace corvel {

// Marks the present height of the stack as the parser's starting point.
void Start_Nesting_Watch();
void Release_Nesting_Watch();

// Measures how many blocks deep the text that is read during its life goes, with identifiers written out in full.
class NestingMeter {
public:
    NestingMeter();
    int depth() const;

private:
    int base_;
    ScopedValue<int> deepest_;
};

}  // namespace corvel
