/*
 * Answers requests for indirect light from the samples already filed, and gathers a new one where
 * too few are near. One object holds the frame's state: Init_Radiosity replaces it,
 * Deinit_Radiosity empties it, and requests belong between the two. Each sample worth keeping goes
 * both into the octree and, if it could be opened, to the continuation file, along with marks for
 * the pretrace and the brightness.
 */
#include "render/radiosity/radiosity.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/cooperate.h"
#include "base/engine_stage.h"
#include "base/file_location.h"
#include "base/messages.h"
#include "base/platform.h"
#include "base/replace_file.h"
#include "base/statistics.h"
#include "base/text.h"
#include "options/render_options.h"
#include "render/light_models.h"
#include "render/radiosity/cache_file.h"
#include "render/radiosity/reuse.h"

namespace corvel {

namespace {

// A point of less weight than this may reuse samples from further away.
constexpr double important_weight = 0.25;

struct Radiosity {
    bool started = false;
    bool pretracing = false;
    Octree samples;
    Vector3 top_level_light;  // the sum over the frame's gathers
    std::string continuation_name;
    OutputStreamPtr continuation;  // null if it cannot be written
};

Radiosity radiosity;

const RadiositySettings& settings() {
    return global_settings.radiosity;
}

// The third bounce makes do with two neighbours, and later ones with one.
int samples_wanted() {
    return Radiosity_Depth <= 2 ? settings().nearest_count : Radiosity_Depth == 3 ? 2 : 1;
}

// `leniency` is added to the error bound before that is doubled for each further bounce. With a
// bound of 0.4 and a leniency of 0.2, the second bounce searches with 1.2.
RadiosityAverage reuse_samples(const AmbientPoint& place, double leniency) {
    const double error_bound = settings().error_bound * (radiosity.pretracing ? settings().low_error_factor : 1.0);
    return Reuse_Radiosity_Samples(radiosity.samples,
                                   {place.point, place.sampling_normal, Radiosity_Depth, error_bound + leniency});
}

Vector3 take_sample(const AmbientPoint& place) {
    const auto [sample, worth_keeping] = Gather_Radiosity_Sample(place);
    // Only first-bounce gathers count here, kept or not. Record_Radiosity_Brightness reads the sum
    // to tell whether any light was found.
    if (Radiosity_Depth == 1) radiosity.top_level_light += Rgb(sample.illuminance);
    if (worth_keeping) {
        const double radius = settings().error_bound * sample.harmonic_mean_distance;
        Insert_Radiosity_Block(radiosity.samples, sample, Octree_Id_For_Sphere(sample.point, radius));
        if (radiosity.continuation) Write_Radiosity_Sample(sample, *radiosity.continuation);
    }
    // The light is returned even if the sample is not kept, so the point that asked still gets its
    // own measurement.
    return Rgb(sample.illuminance);
}

Vector3 find_illuminance(const AmbientPoint& place) {
    // A weight of 0.05 loosens the bound by 0.2; from 0.25 upwards nothing is added.
    const RadiosityAverage known = reuse_samples(place, std::max(important_weight - place.weight, 0.0));
    const bool content_with_any = !radiosity.pretracing && !settings().always_sample;
    if (known.count >= (content_with_any ? 1 : samples_wanted())) {
        Count(Counter::RadiositySamplesReused);
        return known.illuminance();
    }

    const Vector3 measured = take_sample(place);
    Count(Counter::RadiositySamplesCalculated);
    // The search is repeated so that a newly filed sample blends with its neighbours instead of
    // standing out against them. This time the bound is strict. If nothing is accepted, as may
    // happen when the sample was not kept, the bare measurement serves.
    const RadiosityAverage blended = reuse_samples(place, 0.0);
    return blended.count > 0 ? blended.illuminance() : measured;
}

// Errs on the side of yes: a folder has many spellings, and some file systems ignore case.
bool may_be_same_file(const std::string& a, const std::string& b) {
    return Equal_Ignoring_Case(Split_Path(Link_Target(a)).name, Split_Path(Link_Target(b)).name);
}

// The continuation file is overwritten and deleted, so it steps aside for the scene's own files.
std::string choose_continuation_name() {
    // If the scene saves to "room.rca" and its base name is "room", the result is
    // "room-continue.rca".
    for (std::string stem = options.scene_base_name;; stem += "-continue") {
        std::string name = stem + ".rca";
        if (!may_be_same_file(name, settings().load_file) && !may_be_same_file(name, settings().save_file)) return name;
    }
}

void load_samples(InputFileStream& stream) {
    const RadiosityCacheNotes notes = Read_Radiosity_Cache(stream, radiosity.samples, settings().error_bound);
    if (notes.brightness) global_settings.radiosity.brightness = *notes.brightness;
    // The flag is only ever raised here, so a second file without the mark does not undo what the
    // first one said.
    if (notes.pretrace_done) Radiosity_Pretrace_Done = true;
}

// As the file of a render that was killed may.
bool ends_within_line(InputFileStream& stream) {
    // This moves the read position, so the samples must have been loaded before. If the seek
    // fails, the answer is no.
    return FileStream_Seek(stream, -1, SeekFrom::End) && FileStream_Read_Byte(stream) != '\n';
}

void open_continuation_file() {
    const std::string& name = radiosity.continuation_name = choose_continuation_name();
    InputStreamPtr earlier = options.continue_trace ? New_Input_Stream(name, FileKind::Cache) : nullptr;
    if (!earlier) {
        Delete_File(name, FileKind::Cache);
        radiosity.continuation = New_Output_Stream(name, FileKind::Cache);
        return;
    }

    load_samples(*earlier);
    const bool torn = ends_within_line(*earlier);
    // The reader is closed before the same file is opened for writing.
    earlier.reset();
    radiosity.continuation = New_Output_Stream(name, FileKind::Cache, true);
    // Without this line break, the first new record would run on from the torn one.
    if (radiosity.continuation && torn) FileStream_Write(*radiosity.continuation, "\n");
}

// What a failed render has gathered is not worth the file of an earlier one; a stopped render's is, if there is any.
void save_samples(const std::string& name, const Octree& samples) {
    const bool may_replace = engine_stage == STAGE_SHUTDOWN || (User_Abort_Flag && samples);
    if (!may_replace && Is_File(name)) return;
    if (!Replace_File(name, FileKind::Cache, [&](OutputFileStream& file) { Write_Radiosity_Cache(samples, file); })) {
        Report_Warning(0, "Could not save radiosity cache file (%s)", name.c_str());
    }
}

}  // namespace

void Init_Radiosity() {
    radiosity = Radiosity{};
    // Cleared before any loading, because a cache file may set it again.
    Radiosity_Pretrace_Done = false;
    if (!settings().enabled) return;

    if (!settings().load_file.empty()) {
        if (const InputStreamPtr stream = New_Input_Stream(settings().load_file, FileKind::Cache))
            load_samples(*stream);
    }
    open_continuation_file();
    // Set last: after a start that was broken off, Deinit_Radiosity neither deletes nor saves a
    // file.
    radiosity.started = true;
}

void Deinit_Radiosity() {
    // The shared state is emptied first, so a second call finds nothing started and returns.
    Radiosity ended = std::exchange(radiosity, Radiosity{});
    if (!ended.started) return;

    // Closes the continuation file before it may be deleted.
    ended.continuation.reset();
    if (!User_Abort_Flag) Delete_File(ended.continuation_name, FileKind::Cache);
    if (!settings().save_file.empty()) save_samples(settings().save_file, ended.samples);
}

Vector3 Compute_Ambient(const AmbientPoint& place) {
    const Vector3 light = find_illuminance(place);
    const double greyness = settings().gray_threshold;
    // A threshold of 0 keeps the colour, 1 leaves only its luminance in all channels, and 0.25
    // mixes three parts of colour with one of grey. This and the brightness are applied on the way
    // out, so the sample filed for this point holds neither.
    return ((1.0 - greyness) * light + Uniform_Vector(greyness * Luminance(light))) * settings().brightness;
}

// Until the pretrace ends, the error bound is scaled by `low_error_factor`, and a point needs the
// full number of samples before it goes without a gather of its own.
void Begin_Radiosity_Pretrace() {
    radiosity.pretracing = true;
}

void End_Radiosity_Pretrace() {
    radiosity.pretracing = false;
    Radiosity_Pretrace_Done = true;
    if (!radiosity.continuation) return;
    Write_Radiosity_Pretrace_Mark(*radiosity.continuation);
    // Flushed at once, so that the mark does not wait in the buffer while the render goes on.
    FileStream_Flush(*radiosity.continuation);
}

void Record_Radiosity_Brightness() {
    const auto [red, green, blue] = radiosity.top_level_light;
    if (radiosity.continuation && red + green + blue > 0.0) {
        Write_Radiosity_Brightness(settings().brightness, *radiosity.continuation);
    }
}

}  // namespace corvel
