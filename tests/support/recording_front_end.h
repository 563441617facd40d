// The state behind the test programs' front-end hooks.
#pragma once

#include "support/harness.h"

namespace corvel::test {

struct RecordingFrontend {
    Recording recording;
    FrontendScript script;
    bool abort_issued = false;
    int polls_after_status = 0;
};

extern RecordingFrontend recording_front_end;

}  // namespace corvel::test
