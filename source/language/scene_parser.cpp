/*
 * Drives the parse of one frame, from setting up the parser's state to putting the frame's lists
 * in their final order. In between, a loop reads one top-level statement after another, picks a
 * parse function by keyword and stores the result in the global frame. A token that is none of the
 * listed keywords is pushed back and read as the start of an object. A guard created before the
 * set-up releases the parser's state on a normal return and on unwinding alike.
 */
#include "language/scene_parser.h"

#include <algorithm>

#include "base/engine_stage.h"
#include "language/built_ins.h"
#include "language/conditionals.h"
#include "language/declarations.h"
#include "language/directives.h"
#include "language/frame_objects.h"
#include "language/nesting.h"
#include "language/parsing.h"
#include "language/statements/atmosphere_statements.h"
#include "language/statements/camera_statement.h"
#include "language/statements/defaults.h"
#include "language/statements/global_settings_statement.h"
#include "language/statements/media_statements.h"
#include "language/statements/object_statements.h"
#include "language/tokenizer.h"
#include "language/user_files.h"
#include "options/render_options.h"
#include "scene/frame.h"

namespace corvel {
namespace {

// Nothing of the parser outlives one parse, however that ends.
struct ParserCleanUp {
    // Also runs when the set-up stopped halfway, so each of these calls must cope with a part that
    // was never opened. None may let an exception out, as that would end the program.
    ~ParserCleanUp() {
        Close_Scene_Source();
        Release_Conditionals();
        Release_Symbol_Tables();
        Release_User_Files();
        Release_Defaults();
        Release_Nesting_Watch();
        Free_Random_Generators();
    }
};

void declare_option_identifiers() {
    for (const OptionDeclaration& declaration : options.declarations) {
        if (declaration.name.empty()) continue;
        Add_Symbol(global_level, Intern_Name(declaration.name),
                   Slot(Value::of<TokenId::FloatIdentifier>(declaration.value)));
    }
}

void parse_camera(bool is_first) {
    if (language_version >= 350) {
        if (!is_first) Report_Warning(0, "More than one camera in scene. Ignoring previous camera(s).");
        // From 3.5 on each camera starts from the default. In older scenes a later camera
        // statement works on the frame's camera as the earlier one left it.
        frame.camera = Default_Camera();
    }
    Parse_Camera_Statement(frame.camera);
}

void warn_of_missing_hash() {
    Report_Warning(295, "Should have '#' before '%s'.", Keyword_Text(current_token.word_id));
}

// The version decides how much is said: at 3.5 or later both warnings appear, at 3.1 only the
// second, and at 2.0 neither, because Warn_Global_Setting_Placement is silent below 3.0.
void warn_of_stray_setting() {
    const char* const keyword = Keyword_Text(current_token.word_id);
    if (language_version >= 350) {
        Report_Warning(0,
                       "'%s' should be in global_settings block.\n"
                       "Future versions may not support '%s' outside global_settings.",
                       keyword, keyword);
    }
    Warn_Global_Setting_Placement();
}

void warn_if_hidden_by_alpha(const char* what) {
    if (!options.output_alpha) return;
    Report_Warning(0, "Alpha channel output is enabled, so %s will only be visible in reflections.", what);
}

void parse_background() {
    warn_if_hidden_by_alpha("background color");
    Expect_Open_Brace();
    frame.background = Read_Colour();
    Expect_Close_Brace();
}

void parse_sky_sphere() {
    warn_if_hidden_by_alpha("the skysphere");
    Sky_Sphere sky = Parse_Sky_Sphere_Statement();
    if (frame.sky_sphere) Report_Warning(0, "Only one sky-sphere allowed (last one will be used).");
    for (Pigment& pigment : sky.pigments) Post_Pigment(pigment);
    // Replaces an earlier sky sphere whole; nothing of the two is merged.
    frame.sky_sphere = std::move(sky);
}

void parse_object() {
    ObjectPtr object = Dispatch_Object_Statement();
    if (!object) Report_Expected_Text("object or directive");
    // Has to come before the link, which takes ownership and leaves this pointer empty.
    Post_Process_Frame_Objects(*object);
    Link_Frame_Objects(std::move(object));
}

void parse_statements() {
    for (bool had_camera = false;;) {
        switch (Next_Word()) {
            case TokenId::Background: parse_background(); break;
            // The exchange returns the old flag while setting it: false at the first camera, so
            // is_first is true, and true at every later one.
            case TokenId::Camera: parse_camera(!std::exchange(had_camera, true)); break;
            case TokenId::Default: Parse_Default_Statement(); break;
            case TokenId::Fog: frame.fog_list.push_back(Parse_Fog_Statement()); break;
            case TokenId::GlobalSettings: Parse_Global_Settings(); break;
            case TokenId::Media: frame.atmospheric_media.push_back(Parse_Media_Statement()); break;
            case TokenId::Rainbow: frame.rainbow_list.push_back(Parse_Rainbow_Statement()); break;
            case TokenId::SkySphere: parse_sky_sphere(); break;

            // Forms that only old scenes use.
            case TokenId::Version: Process_Version_Directive(); break;
            case TokenId::Declare:
                // The warning names the current token, so it must be given before the declaration
                // is read and moves past it.
                warn_of_missing_hash();
                Parse_Declaration(DeclarationForm::WithoutHash);
                break;
            case TokenId::Include:
                warn_of_missing_hash();
                Open_Include_File();
                break;
            case TokenId::MaxIntersections:
                warn_of_stray_setting();
                Parse_Max_Intersections();
                break;
            case TokenId::MaxTraceLevel:
                warn_of_stray_setting();
                Parse_Max_Trace_Level();
                break;

            case TokenId::EndOfFile: return;
            // Pushed back so that the object parser sees the same token again; if it finds no
            // object there, parse_object reports the error.
            default: Push_Back_Token(); parse_object();
        }
    }
}

// The frame's lists hold the newest entry first.
void finish_frame() {
    Finish_Object_List();
    // Statements were appended in reading order, so three fogs read as 1, 2, 3 become 3, 2, 1.
    std::ranges::reverse(frame.fog_list);
    std::ranges::reverse(frame.rainbow_list);
    std::ranges::reverse(frame.atmospheric_media);
    Post_Process_Media(frame.atmospheric_media);
    // Only a warning: a scene without objects still counts as parsed.
    if (frame.object_list.empty()) Report_Warning(0, "No objects in scene.");
}

}  // namespace

void Parse_Scene_Frame() {
    const ParserCleanUp clean_up;
    // Must precede all parsing. Until the base is set it is 0, and Check_Stack_Room, which looks
    // for a position far enough below it, would never report anything.
    Start_Nesting_Watch();
    Open_Symbol_Tables();
    Open_Scene_Source();
    Create_Defaults();
    Init_Frame_Defaults();
    // Set afresh for each frame before the first statement is read, so a limit left by an earlier
    // frame does not carry over.
    intersection_stacks.capacity = default_max_intersections;

    engine_stage = STAGE_PARSE;
    // Needs the open symbol tables, and comes before the header so that its text can already use
    // these identifiers.
    declare_option_identifiers();
    // Entered once the scene source is open but before anything is read from it, so the header's
    // text comes ahead of the scene's own.
    if (!options.include_header.empty()) Enter_Include_File(options.include_header, "include header file");
    parse_statements();
    Finish_User_Files();

    engine_stage = STAGE_CLEANUP_PARSE;
    finish_frame();
}

}  // namespace corvel
