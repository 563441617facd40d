// What the engine is busy with. Error messages begin with the stage's name.
#pragma once

namespace corvel {

enum EngineStage {
    STAGE_FATAL_INIT,
    STAGE_STARTUP,
    STAGE_BANNER,
    STAGE_INIT,
    STAGE_ENVIRONMENT,
    STAGE_COMMAND_LINE,
    STAGE_FILE_INIT,
    STAGE_PARSE,
    STAGE_CONTINUE_TRACE,
    STAGE_RENDERING,
    STAGE_SHUTDOWN,
    STAGE_INI_FILE,
    STAGE_CLEANUP_PARSE,
    STAGE_SLAB_BUILDING,
    STAGE_PARSER_INIT,
    STAGE_INCLUDE_OPEN,
    STAGE_PARSE_EXPECTED,
};

inline EngineStage engine_stage = STAGE_FATAL_INIT;

}  // namespace corvel
