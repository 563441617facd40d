/*
 * Checks that photons sent by way of mirrors and glass bring the right amount of light. Small
 * functions return pieces of scene text, which the tests join and in many cases render as one
 * pixel aimed at the origin of a very dark floor. There light_at_origin turns the pixel back into
 * light, and caustic subtracts the same scene without photons. The text from photons goes before
 * the objects, as it holds the version and global settings. The last fixture traces photons
 * itself, so it also sets up and frees the engine's state.
 */
#include "render/photons/photons.h"

#include "base/scoped_value.h"
#include "language/scene_parser.h"
#include "math/numeric.h"
#include "options/render_options.h"
#include "render/photons/photon_map.h"
#include "render/photons/photon_pass.h"
#include "render/shader.h"
#include "render/trace.h"
#include "scene/frame.h"
#include "support/optical_bench.h"
#include "surface/noise.h"

namespace corvel::test {
namespace {

using testing::HasSubstr;
using testing::Not;

std::string photons(const std::string& keys = "") {
    return "#version 3.5; global_settings { max_trace_level 9 photons { spacing 0.025 gather 20, 400 " + keys +
           " } }\n";
}

std::string lamp(const std::string& keys = "") {
    return "light_source { 2 * y rgb 1 " + keys + " }\n";
}

std::string sun(const std::string& keys = "") {
    return "light_source { 9 * y rgb 1 parallel point_at 0 " + keys + " }\n";
}

// Seen from the origin, it shows the lamp at <4, 2, 0>.
std::string mirror(const std::string& keys = "photons { target reflection on }") {
    return "box { <2, 0.5, -0.5>, <2.01, 1.5, 0.5> pigment { rgb 0 } finish { reflection 1 } " + keys + " }\n";
}

// From the lamp's image at <4, 2, 0> the path to the origin is sqrt(16 + 4), and the light arrives
// with a cosine of 2 / 4.47 = 0.447.
const double mirror_path = std::sqrt(20.0);
const double mirrored_light = 2.0 / mirror_path;

// One unit thick, above the origin.
std::string slab(const std::string& keys) {
    return "box { <-0.5, 1, -0.5>, <0.5, 2, 0.5> pigment { rgbf 1 } " + keys + " }\n";
}

// So dark that no caustic is clipped.
constexpr double albedo = 0.02;
const std::string dark_matt = " pigment { rgb 0.02 } finish { ambient 0 diffuse 1 } ";
const std::string varnished_ground = "plane { y, 0 texture {" + dark_matt + "} texture { pigment { rgbt 1 } } }";

std::string ground(const std::string& keys = "") {
    return "plane { y, 0" + dark_matt + keys + " }\n";
}

const std::string refracting = " photons { target refraction on } ";
const std::string floor_camera = "camera { location <0, 0.1, -0.1> look_at 0 }\n";
const std::string one_pixel = "+W1 +H1";

RunResult at_origin(const std::string& scene, const Files& files = {}) {
    return Render(floor_camera + scene, one_pixel, files);
}

double light_at_origin(const std::string& scene) {
    const RunResult run = at_origin(scene);
    EXPECT_THAT(run, Succeeds());
    // Dividing by the floor's reflectance leaves the light itself, which is 1 for a light of level
    // 1 straight overhead.
    return run.centre().green / albedo;
}

// What photons add to the light on the floor at the origin.
double caustic(const std::string& scene, const std::string& keys = "") {
    return light_at_origin(photons(keys) + scene) - light_at_origin(scene);
}

long shot(const std::string& scene) {
    return Statistic(at_origin(scene), "Number of photons shot:");
}

struct Case {
    std::string scene;
    double expected;
};

void expect_caustics(const std::vector<Case>& cases) {
    // The tolerance is 6 percent of the expected value, so where 0 is expected the two renders
    // must agree exactly.
    for (const auto& [scene, expected] : cases) EXPECT_NEAR(caustic(scene), expected, 0.06 * expected) << scene;
}

TEST(Photons, OffAFlatMirrorAreAsBrightAsTheMirroredLight) {
    const std::string room = mirror() + ground();
    // The spotlight points along x and its ray to the mirror runs from <0, 2, 0> to <2, 1, 0>.
    // This is the cosine between them, and tightness 4 leaves 0.8 ^ 2 = 0.64.
    const double to_mirror = 2.0 / std::sqrt(5.0);
    // Fading counts the whole path by way of the mirror: 2 / (1 + 20 / 4) = 1/3. The parallel
    // light has the same slope as the lamp's ray to the mirror, so it too lands on the origin. The
    // sphere at <1, 1.5, 0> is half way along that ray, and the one at y is off it.
    expect_caustics({
        {lamp() + room, mirrored_light},
        {lamp("fade_distance 2 fade_power 2") + room, mirrored_light * 2.0 / (1.0 + Square(mirror_path / 2.0))},
        {"light_source { <-2, 3, 0> rgb 1 parallel point_at <2, 1, 0> }" + room, mirrored_light},
        {lamp("area_light 0.2 * x, 0.2 * z, 2, 3 photons { area_light }") + room, mirrored_light},
        {lamp("spotlight point_at <1, 2, 0> radius 60 falloff 70 tightness 4") + room,
         mirrored_light * std::pow(to_mirror, 4)},
        {lamp("spotlight point_at 0 radius 10 falloff 20") + room, 0.0},
        {lamp("projected_through { sphere { <1, 1.5, 0>, 0.3 } }") + room, mirrored_light},
        {lamp("projected_through { sphere { y, 0.1 } }") + room, 0.0},
        {lamp("shadowless") + room, 0.0},
    });
}

TEST(Photons, ObeyTheSwitchesOfLightsTargetsAndReceivers) {
    // A light's own switch can supply what the target leaves out, or forbid what it allows. A
    // mirror that is no target gets no photons, even with reflection on. In a merge the target
    // mark works on the whole or on a part.
    expect_caustics({
        {lamp("photons { reflection on }") + mirror("photons { target }") + ground(), mirrored_light},
        {lamp("photons { reflection off }") + mirror() + ground(), 0.0},
        {lamp() + mirror("photons { target refraction on }") + ground(), 0.0},
        {lamp() + mirror("photons { reflection on }") + ground(), 0.0},
        {lamp() + mirror() + ground("photons { collect off }"), 0.0},
        {lamp() + "merge {" + mirror("") + "sphere { <2, 2, 0>, 0.1 } photons { target reflection on } }" + ground(),
         mirrored_light},
        {lamp() + "merge {" + mirror() + "sphere { <2, 2, 0>, 0.1 } }" + ground(), mirrored_light},
    });
}

TEST(Photons, LightOnlyWhatTheirLightShinesOn) {
    const std::string dark_lamp = "light_source { 5 * y rgb 0 }";
    expect_caustics({
        {"light_group {" + lamp() + mirror() + ground() + "}", mirrored_light},
        {"light_group {" + lamp() + mirror() + "}" + ground(), 0.0},
        {lamp() + mirror() + "light_group {" + dark_lamp + ground() + "}", 0.0},
        {lamp() + mirror() + "light_group {" + dark_lamp + ground() + "global_lights on }", mirrored_light},
    });
}

TEST(Photons, ReachTheirTargetOnlyThroughObjectsThatLetThemPass) {
    // The pane crosses the ray from the lamp to the mirror but stays above the reflected one,
    // which is down at 0.5 where x is 1. The slanted ray travels 0.1 * sqrt(5) / 2 inside it, so
    // absorption 5 leaves about 0.57.
    const auto behind_pane = [](const std::string& keys) {
        return lamp("photons { refraction on }") + mirror() + ground() +
               "box { <0.9, 1.2, -1>, <1, 2, 1> pigment { rgbf 1 } " + keys + " }";
    };
    expect_caustics({
        {behind_pane(""), 0.0},
        {behind_pane("no_shadow"), mirrored_light},
        {behind_pane("photons { pass_through }"), mirrored_light},
        {behind_pane("hollow interior { media { absorption 5 } } photons { pass_through }"),
         mirrored_light * std::exp(-5.0 * 0.1 * std::sqrt(5.0) / 2.0)},
    });
}

TEST(Photons, TakeThePlaceOfTheLightThatShadowRaysWouldLetThrough) {
    const std::string textures = "texture { average texture_map { [1 pigment { rgbf 1 }] [3 pigment { rgbf 0 }] } }";
    // The sun meets the slab squarely, so refraction does not bend it. A colour filters at both
    // faces: green 0.5 gives 0.25, and one clear part to three opaque ones lets 1/4 through a face
    // and 1/16 through both. One unit of thickness leaves exp(-0.5) at fade_distance 2 or
    // absorption 0.5. A floor that collects no photons must get its light by shadow rays instead.
    const std::vector<Case> cases{
        {slab("interior { ior 1.5 }" + refracting) + ground(), 1.0},
        {slab("interior { ior 1.5 }" + refracting) + ground("photons { collect off }"), 1.0},
        {slab("pigment { rgbf <1, 0.5, 1, 1> }" + refracting) + ground(), 0.25},
        {slab("interior { fade_distance 2 fade_power 1001 }" + refracting) + ground(), std::exp(-0.5)},
        {slab("hollow interior { media { absorption 0.5 } }" + refracting) + ground(), std::exp(-0.5)},
        {"box { <-0.5, 1, -0.5>, <0.5, 2, 0.5> " + textures + refracting + "}" + ground(), 1.0 / 16.0},
    };
    for (const auto& [scene, expected] : cases) {
        EXPECT_NEAR(light_at_origin(photons() + sun() + scene), expected, 0.05 * expected) << scene;
    }
}

TEST(Photons, AreGatheredByALensAsOpticsPredicts) {
    // The focal length is n r / (2 (n - 1)) = 1.5 from the centre, so at 1.25 the beam is a sixth as wide as it was.
    const std::string ball = "sphere { 1.25 * y, 1 pigment { rgbf 1 } interior { ior 1.5 }" + refracting + "}";
    // A beam a sixth as wide is 36 times as bright, which the dark floor shows as 0.72, still
    // below 1.
    EXPECT_NEAR(light_at_origin(photons("spacing 0.008") + sun("cylinder radius 0.3 falloff 0.3") + ball + ground()),
                36.0, 4.0);
}

TEST(Photons, AreSpreadIntoASpectrumWithRedBentLeast) {
    const std::string scene = photons("spacing 0.01 radius 0.05") + sun("cylinder radius 0.1 falloff 0.11") + ground() +
                              "intersection { box { <-0.3, 4, -0.3>, <0.3, 5, 0.3> } plane { <-0.5, -1, 0>, 0 "
                              "translate 4.5 * y } pigment { rgbf 1 } no_image "
                              "interior { ior 1.5 dispersion 1.1 dispersion_samples 9 }" +
                              refracting + "}";
    const RunResult run =
        Render("camera { orthographic location <1.5, 1, 0> right 3 * x up 0.1 * z direction -y }" + scene, "+W60 +H1");
    Vector3 light;
    Vector3 moment;
    for (int x = 0; x < run.width(); ++x) {
        light += Rgb(run.pixel(x, 0));
        // Sixty pixels cover 3 units from x = 0, so 20 pixels make a unit, and the half picks the
        // middle of the pixel.
        moment += Rgb(run.pixel(x, 0)) * ((x + 0.5) / 20.0);
    }
    const Vector3 place = moment / light;
    // The beam enters the level top unbent and meets the lower face, whose slope is 1 in 2, at
    // this angle. It leaves bent by about 15.6 degrees, which over a fall of 4.5 puts it near x =
    // 1.25.
    const double wedge = std::atan(0.5);
    EXPECT_NEAR(place.y, 4.5 * std::tan(std::asin(1.5 * std::sin(wedge)) - wedge), 0.1);
    EXPECT_LT(place.x, place.y - 0.05);
    EXPECT_GT(place.z, place.y + 0.05);
    EXPECT_NEAR(light.x / light.z, 1.0, 0.25);
}

TEST(Photons, LightAMediumAsTheDirectLightWould) {
    const auto haze = [](const std::string& keys, const std::string& media_keys = "") {
        const std::string vessel =
            slab("hollow interior { media { scattering { 1, 0.1 extinction 0.1 } " + media_keys + " } }" + refracting);
        return Look("<0, 1.5, -3>", "1.5 * y", keys + sun() + vessel).green;
    };
    const double direct = haze("#version 3.5;");
    EXPECT_NEAR(haze(photons("spacing 0.04 media 100")), direct, 0.15 * direct);
    EXPECT_NEAR(haze(photons("spacing 0.04 media 12")), direct, 0.15 * direct);
    // Without a media count the vessel is dark, since photons take the place of the direct light
    // there but none are kept in the medium. With collect off the direct light comes back.
    EXPECT_EQ(haze(photons("spacing 0.04")), 0.0);
    EXPECT_NEAR(haze(photons("spacing 0.04 media 100"), "collect off"), direct, 1e-4);
}

TEST(Photons, FillOnlyTheBeamOfACylinderLight) {
    const std::string glass = slab(refracting) + ground();
    const auto stored = [&](const std::string& light) {
        return Statistic(at_origin(photons() + light + glass), "Surface photons stored:");
    };
    // The beam covers pi * (0.2 / 0.025) ^ 2 = 201 squares of the spacing, and two stored photons
    // are expected for each. Shifted by 0.25 it still lies within the slab's half width of 0.5.
    EXPECT_NEAR(stored(sun("cylinder radius 0.2 falloff 0.2 translate 0.25 * x")), 2 * pi * Square(0.2 / 0.025), 20);
    EXPECT_EQ(stored(sun("cylinder radius 0.2 falloff 0.2 translate 2 * x")), 0);
}

TEST(Photons, AreShotInTheNumberAskedFor) {
    EXPECT_NEAR(shot(photons("count 1000 autostop 1") + sun() + slab(refracting)), 1000, 100);
    EXPECT_EQ(shot(photons("spacing 0") + sun() + slab(refracting)), 0);

    // The ball fills a third of the disc that its bounding sphere covers.
    const std::string ball = sun() + "sphere { 3 * y, 0.5" + refracting + "}";
    // A sphere round the ball's bounding box has sqrt(3) times its radius, and so three times the
    // disc to shoot at.
    EXPECT_NEAR(shot(photons("autostop 0") + ball), shot(photons("autostop 1") + ball) / 3.0, 300);

    // These limits stand among the photon keys. One level ends a photon at the mirror, and a
    // reflection of 0.5 falls below a bailout of 0.9.
    EXPECT_EQ(caustic(lamp() + mirror() + ground(), "max_trace_level 1"), 0.0);
    EXPECT_EQ(caustic(lamp() + mirror("finish { reflection 0.5 } photons { target reflection on }") + ground(),
                      "adc_bailout 0.9"),
              0.0);
}

TEST(Photons, CopeWithALightAtTheCentreAndWithAnEndlessTarget) {
    const std::string globe = "sphere { 2 * y, 0.4 pigment { rgbf 1 }" + refracting + "}";
    // From the centre the rays cross the globe's surface squarely and are not bent, so the floor
    // gets the plain 1.
    EXPECT_NEAR(light_at_origin(photons("spacing 0.015") + lamp() + globe + ground()), 1.0, 0.08);
    EXPECT_THAT(at_origin(photons() + sun() + ground(refracting)), Warns("unbounded target"));
}

TEST(Photons, LookTheSameToBothEyesAndInEveryFrame) {
    // The eyes are almost in one place, so photons gathered for one can serve the other, and the
    // count of queue insertions must drop.
    const std::string scene = photons("radius 0.1") + stereo_edition + sun() + slab(refracting) + ground() +
                              "camera { location <0, 0.9, 0> look_at 0 angle 100 stereo_base 0.00001 }";
    const RunResult cached = Render(scene, "Stereo_Cache_Tolerance=0.1");
    EXPECT_LT(Largest_Difference(cached, Render(scene, "Stereo_Cache=off")), 0.01 * albedo);
    EXPECT_LT(Statistic(cached, "Priority queue insert:"),
              0.85 * Statistic(Render(scene, "Stereo_Cache=off"), "Priority queue insert:"));
    EXPECT_EQ(Largest_Difference(cached, Render(scene, "Stereo_Cache_Tolerance=0.1 Final_Frame=2")), 0.0);
}

TEST(Photons, AreSoughtFartherAfieldForALowerLayerThatFoundNone) {
    // The mirror's edge is at z = 0.055, half way along the path, so the bright patch begins at z
    // = 0.11, outside the gather radius of 0.05.
    const std::string beside =
        photons("radius 0.05") + lamp() + mirror("translate 0.555 * z photons { target reflection on }");
    EXPECT_EQ(Statistic(at_origin(beside + ground()), "Gather radius expanded:"), 0);
    const RunResult run = at_origin(beside + varnished_ground);
    EXPECT_EQ(Statistic(run, "Gather radius expanded:"), 1);
    EXPECT_GT(run.centre().green / albedo, 1.001);
}

TEST(Photons, AreNotMistakenForThoseThatRadiosityMeets) {
    const std::string dark_wall = "plane { x, -1 pigment { rgb 0 } finish { diffuse 1 } }";
    // So faint that its own light does not matter. What is tested is that its rays leave the
    // photons gathered for the floor undisturbed.
    const std::string radiosity = "global_settings { radiosity { count 20 brightness 0.001 } }";
    EXPECT_NEAR(caustic(radiosity + lamp() + mirror() + varnished_ground + dark_wall), mirrored_light, 0.03);
}

class PhotonFile : public testing::Test {
protected:
    static constexpr std::size_t record_size = 20;

    // The members must stay in this order, since the saved render needs the room and the file
    // comes out of that render.
    const std::string room = lamp() + mirror() + ground();
    const RunResult saved = at_origin(photons("save_file \"map.ph\"") + room);
    const std::string file = saved.files.at("map.ph");

    RunResult load(const std::string& contents) const {
        return at_origin(photons("load_file \"map.ph\"") + room, {{"map.ph", contents}});
    }

    std::string with(std::size_t place, const std::string& bytes) const {
        return std::string(file).replace(place, bytes.size(), bytes);
    }
};

TEST_F(PhotonFile, SparesALaterRenderTheShooting) {
    const std::size_t count = Statistic(saved, "Surface photons stored:");
    ASSERT_EQ(file.size(), 4 + record_size * count + 4);
    // The low byte comes first, and two bytes are enough only while fewer than 65536 photons are
    // stored.
    EXPECT_EQ(static_cast<unsigned char>(file[0]) + 256U * static_cast<unsigned char>(file[1]), count);

    const RunResult loaded = load(file);
    EXPECT_EQ(loaded.centre(), saved.centre());
    EXPECT_THAT(loaded.statistics, Not(HasSubstr("photons shot")));
}

TEST_F(PhotonFile, IsRefusedWhenDamaged) {
    const std::string negative = "\xff\xff\xff\xff";
    const std::string not_a_number = "\xff\xff\xff\x7f";
    // The file is emptied, cut within the third record, which starts at 4 + 2 * 20 = 44, and cut
    // one byte short. Then its counts are overwritten and, from offset 4 on, fields of its first
    // record.
    for (const std::string& damaged :
         {std::string(), file.substr(0, 50), file.substr(0, file.size() - 1), with(0, negative),
          with(0, "\xff\xff\xff\x7f"), with(file.size() - 4, negative), with(8, not_a_number), with(4 + 16, "\x03"),
          with(4 + 17, "\x80"), with(4 + 18, "\x80")}) {
        EXPECT_THAT(load(damaged), Fails_With("Could not load photon map (map.ph)"));
    }
    EXPECT_THAT(at_origin(photons("load_file \"none.ph\"")), Fails_With("Could not load photon map (none.ph)"));
}

TEST_F(PhotonFile, SurvivesARenderThatCannotReplaceIt) {
    const std::string saving = floor_camera + photons("save_file \"map.ph\" spacing 0.1");
    // This scene has no light and no target, so nothing is shot, and the old file must stay as it
    // was.
    const RunResult empty = Render(saving, one_pixel, {{"map.ph", file}});
    EXPECT_THAT(empty, Warns("Could not save photon map - no photons!"));
    EXPECT_EQ(empty.files.at("map.ph"), file);

    // Refuses just the photon file, so the picture can still be written.
    const auto not_caches = [](const std::string&, FileKind kind) { return kind != FileKind::Cache; };
    const RunResult refused = Render({saving + room, one_pixel, {{"map.ph", file}}, {.allow_write = not_caches}});
    EXPECT_THAT(refused, Warns("Could not save photon map."));
    EXPECT_EQ(refused.files.at("map.ph"), file);
}

class UnaimedPhotons : public EngineTest {
protected:
    ~UnaimedPhotons() override {
        // The tables are global, and the next test would inherit them.
        Free_Photon_Maps();
        Deinit_Lighting();
        Destroy_Frame();
        Free_Intersection_Stacks();
        Free_Noise_Tables();
    }

    // Drops photons on the floor, and returns the mean power that a black ceiling then holds.
    double power_on_ceiling(const std::string& floor) {
        folder.write("scene.kyt", sun() + "plane { -y, -1 pigment { rgb 0 } } plane { y, 0 " + floor + " }");
        options.input_file_name = "scene.kyt";
        Initialize_Noise();
        Parse_Scene_Frame();
        Init_Lighting();
        // The test calls this three times, and photons left from the floor before would be added
        // to the sum.
        Free_Photon_Maps();

        constexpr int count = 2000;
        // The flag makes the traced ray count as a photon, and the scoped value puts it back on
        // return.
        const ScopedValue shooting(Shooting_Photons_Flag, true);
        photon_pass = {.light = frame.light_list.at(0), .spacing = 1.0};
        for (int i = 0; i < count; ++i) {
            Colour photon{1.0F, 1.0F, 1.0F};
            Trace_Ray({{0.0, 0.5, 0.0}, {0.0, -1.0, 0.0}}, photon, 1.0);
        }
        double power = 0.0;
        // The sum takes in the whole map, so photons kept on the floor as well would raise the
        // matt result above 1.
        for (const Photon& photon : photon_maps.surface.photons) power += photon.power().y;
        return power / count;
    }
};

TEST_F(UnaimedPhotons, BounceDiffuselyWithoutGainOrLossAndLeaveNoCaustics) {
    EXPECT_NEAR(power_on_ceiling(matt), 1.0, 0.01);
    EXPECT_NEAR(power_on_ceiling("pigment { rgb 0.4 } finish { diffuse 1 }"), 0.4, 0.04);
    EXPECT_EQ(power_on_ceiling("pigment { rgb 0 } finish { reflection 1 } photons { reflection on }"), 0.0);
}

}  // namespace
}  // namespace corvel::test
