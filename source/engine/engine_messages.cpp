/*
 * Reports the engine's progress, times and statistics to the front end as queued messages. Each
 * sender gives send a class, an identity and a function that fills the message, and send calls
 * that function only when a handler is installed. The fillers read the engine's global state at
 * the moment of sending, so callers must update the times, counters and stage before they send.
 * Handlers run later, when the queue is processed, and see the values as they were put into the
 * message.
 */
#include "engine/engine_messages.h"

#include <utility>

#include "base/engine_stage.h"
#include "base/memory.h"
#include "base/render_times.h"
#include "engine/banner.h"
#include "engine/statistics_report.h"
#include "geometry/scene_tree.h"
#include "math/numeric.h"
#include "options/animation.h"
#include "options/option_table.h"
#include "options/receive_options.h"
#include "render/line_progress.h"
#include "render/trace.h"
#include "scene/global_settings.h"

namespace corvel {
namespace {

struct CounterKey {
    FourCC key;
    Counter counter;
};

// Fill_Statistics walks this table, so a counter listed here is sent without further code. A key
// must differ from the others and from those Fill_Statistics sets by hand, since all of them share
// one message.
constexpr CounterKey counter_keys[] = {
    {"Pixe", Counter::Pixels},
    {"PixS", Counter::Samples},
    {"Rays", Counter::Rays},
    {"RSav", Counter::RaysSaved},
    {"ShdT", Counter::ShadowRayTests},
    {"ShdS", Counter::ShadowRaysBlocked},
    {"IFRo", Counter::IsosurfaceRoots},
    {"FVMC", Counter::FunctionCalls},
    {"PnmT", Counter::RootsTested},
    {"REli", Counter::RootsEliminated},
    {"CTNo", Counter::NoiseCalls},
    {"CTDN", Counter::DNoiseCalls},
    {"MeSa", Counter::MediaSamples},
    {"MeIn", Counter::MediaIntervals},
    {"RflR", Counter::ReflectedRays},
    {"IReR", Counter::InternallyReflectedRays},
    {"RfrT", Counter::RefractedRays},
    {"TraR", Counter::TransmittedRays},
    {"IStO", Counter::IntersectionStackOverflows},
    {"PSho", Counter::PhotonsShot},
    {"PSto", Counter::SurfacePhotonsStored},
    {"GPSt", Counter::GlobalPhotonsStored},
    {"MPSt", Counter::MediaPhotonsStored},
    {"PPQI", Counter::PhotonQueueInsertions},
    {"PPQR", Counter::PhotonQueueRemovals},
    {"GPCn", Counter::PhotonGathers},
    {"GECn", Counter::PhotonGatherExpansions},
};

// Returns false for a message that found the queue full and is lost.
template <typename Fill>
bool send(FourCC object_class, FourCC message_class, FourCC identifier, Fill fill) {
    // Having no listener counts as success, so the assertion in Send_InitInfo fails only when an
    // expected message could not be queued.
    if (!KYTMS_HasHandler(message_class, identifier)) return true;
    KYTMSObject message = KYTMSObject_New(object_class);
    fill(message);
    KYTMSMessage_Setup(message, message_class, identifier);
    return KYTMS_Send(std::move(message), nullptr, KYTMSMode::Queue) == KYTMSResult::Ok;
}

// The window's end_row is exclusive. With rows 100 to 199, end_row is 200 and LCnt 100; at row 149
// CurL is 50 and AbsL 149. Outside the rendering stage CurL is 0, because current_row then says
// nothing about progress.
void Add_Render_Progress(KYTMSObject& message) {
    const RenderWindow& window = options.window;
    KYTMSObject_SetInt(message, "CurL", engine_stage == STAGE_RENDERING ? current_row - window.first_row + 1 : 0);
    KYTMSObject_SetInt(message, "LCnt", window.end_row - window.first_row);
    KYTMSObject_SetInt(message, "AbsL", current_row);
    KYTMSObject_SetInt(message, "FiOb", static_cast<int>(scene_tree.finite.size()));
    KYTMSObject_SetInt(message, "InOb", static_cast<int>(scene_tree.infinite.size()));
    if (!animation.active) return;

    // Counts from 1 within the animation: with frames 10 to 20, frame 12 gives CurF 3 and FCnt 11,
    // while AbsF keeps the 12.
    const auto ordinal = [](double number) { return Saturate_To_Int(number - animation.initial_frame + 1); };
    KYTMSObject_SetInt(message, "CurF", ordinal(animation.current_frame));
    KYTMSObject_SetInt(message, "FCnt", ordinal(animation.final_frame));
    KYTMSObject_SetInt(message, "AbsF", animation.current_frame);
    KYTMSObject_SetFloat(message, "FirC", animation.initial_clock);
    KYTMSObject_SetFloat(message, "CurC", animation.clock);
    KYTMSObject_SetFloat(message, "LasC", animation.final_clock);
}

// The times are a copy, so adding the running trace time leaves render_times alone. A stored trace
// of 10 seconds and 5 running ones give a TraT of 15, and TotT includes them too. Each figure is
// made an integer on its own, so TotT can differ slightly from the sum of the other three.
void add_times(KYTMSObject& message, FourCC key, PhaseTimes times, double running_trace = 0.0) {
    times.trace += running_trace;
    KYTMSObject object = KYTMSObject_New("RTim");
    KYTMSObject_SetInt(object, "ParT", Saturate_To_Int(times.parse));
    KYTMSObject_SetInt(object, "PhoT", Saturate_To_Int(times.photon));
    KYTMSObject_SetInt(object, "TraT", Saturate_To_Int(times.trace));
    KYTMSObject_SetInt(object, "TotT", Saturate_To_Int(times.sum()));
    KYTMSObject_Set(message, key, {std::move(object)});
}

void Add_Object_Statistics(KYTMSObject& message, TestRow row) {
    KYTMSObject object = KYTMSObject_New("OISt");
    KYTMSObject_SetString(object, "ONam", Test_Row_Name(row));
    KYTMSObject_SetInt(object, "OIde", static_cast<int>(row));
    KYTMSObject_SetLong(object, "ITst", frame_statistics[row].tests);
    KYTMSObject_SetLong(object, "ISuc", frame_statistics[row].succeeded);
    KYTMSAttrList_Append(message, "OISt", {std::move(object)});
}

void Fill_Statistics(KYTMSObject& message) {
    KYTMSObject_SetInt(message, "Heig", options.height);
    KYTMSObject_SetInt(message, "Widt", options.width);
    for (const auto& [key, counter] : counter_keys) KYTMSObject_SetLong(message, key, frame_statistics[counter]);
    // Relies on the rows being numbered from 0 without gaps; End marks the limit and is not a row
    // itself.
    for (int row = 0; row < static_cast<int>(TestRow::End); ++row) {
        Add_Object_Statistics(message, static_cast<TestRow>(row));
    }
    KYTMSObject_SetLong(message, "MinA", Mem_Smallest_Request());
    KYTMSObject_SetLong(message, "MaxA", Mem_Largest_Request());
    KYTMSObject_SetLong(message, "PMUs", Mem_Peak_Usage());
    KYTMSObject_SetInt(message, "TLev", Highest_Trace_Level);
    KYTMSObject_SetInt(message, "MaxL", global_settings.max_trace_level);
    KYTMSObject_SetFloat(message, "RGCt", static_cast<double>(frame_statistics[Counter::RadiositySamplesCalculated]));
    KYTMSObject_SetFloat(message, "RRCt", static_cast<double>(frame_statistics[Counter::RadiositySamplesReused]));
}

}  // namespace

void Send_InitInfo() {
    const bool sent = send(any_code, "Misc", "InIn", [](KYTMSObject& message) {
        KYTMSObject_SetString(message, "Plat", Platform_Name());
        KYTMSObject_SetString(message, "Core", Engine_Title());
        KYTMSObject_SetString(message, "ETxt", Edition_Notice());
        KYTMSObject_SetBool(message, "Offi", false);
    });
    KYTMS_ASSERT(sent, "Sending InitInfo failed!");
}

void Send_RenderInfo(const char* phase) {
    send("RInf", "Misc", "RInf", [&](KYTMSObject& message) {
        KYTMSObject_SetString(message, "ETxt", phase);
        Add_Render_Progress(message);
    });
}

// Takes the tracing time that is not yet stored in render_times. Once Render_Frame has stored it,
// passing it here as well would count it twice.
void Send_RenderTime(double trace_seconds) {
    send(any_code, "Outp", "RTim", [&](KYTMSObject& message) {
        add_times(message, "FTim", render_times.frame, trace_seconds);
        if (animation.active) add_times(message, "ATim", render_times.total(), trace_seconds);
    });
}

void Send_RenderOptions() {
    send(options_class, "Outp", "ROpt", Fill_RenderOptions);
}

void Send_RenderStatistics() {
    send("RSta", "Outp", "RSta", Fill_Statistics);
}

// Engine_Main sends this after Engine_Terminate, so render_times must outlive the cleanup;
// Engine_Init is what resets it for the next run.
void Send_RenderDone() {
    send(any_code, "Outp", "REnd", [](KYTMSObject& message) { add_times(message, "ATim", render_times.total()); });
}

}  // namespace corvel
