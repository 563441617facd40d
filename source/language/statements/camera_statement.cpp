/*
 * Reads a camera block straight into the caller's camera, which supplies the starting values
 * unless a declared camera replaces them. Below version 350 each keyword acts at once, so its
 * effect depends on what came before. From 350 on, an undeclared camera takes its type first,
 * collects the order-dependent keywords and applies them in a fixed sequence, while a declared one
 * accepts only transformations. Both paths share the helpers for angle, look_at and focal point,
 * and end with the same focal distance defaults and vector checks.
 */
#include "language/statements/camera_statement.h"

#include <cmath>
#include <optional>

#include "base/language_version.h"
#include "language/parsing.h"
#include "language/statements/texture_statements.h"
#include "language/statements/transform_statements.h"
#include "math/numeric.h"

namespace corvel {

namespace {

// From this version on the order of the keywords no longer matters.
constexpr int first_version_with_collected_keywords = 350;

// The lowest edition for `stereo_base`; the next constant is the one for the window lengths and
// `cross_eyed`.
constexpr int edition_with_stereo_base = 10;
constexpr int edition_with_stereo_window = 20;

constexpr int cylinder_kinds = 5;

// The camera being read.
struct CameraDraft {
    // A reference, so every change reaches the caller's camera at once; only the length below is
    // private to the parse.
    Camera& camera;
    double direction_length = 1.0;  // as `look_at` or `angle` last saw it; the focal distance when none is given
};

// What the newer grammar collects, to apply it in a fixed order at the end.
struct CollectedKeywords {
    // Tells a view whose size was written out from one that may be sized automatically when the
    // camera is orthographic.
    bool up_or_right = false;
    std::optional<double> angle;
    std::optional<Vector3> look_at;
    std::optional<Vector3> focal_point;
    Transform transform;
};

std::optional<CameraType> cylinder_type(int kind) {
    if (kind < 1 || kind > cylinder_kinds) return std::nullopt;
    // Relies on the five cylinder types being consecutive in the enumeration: kind 3 is Cylinder1
    // plus 2. A kind outside 1 to 5 gives no type, which the older grammar ignores and the newer
    // one reports.
    return static_cast<CameraType>(static_cast<int>(CameraType::Cylinder1) + kind - 1);
}

std::optional<CameraType> read_ultra_wide_angle_type() {
    const int kind = Saturate_To_Int(Read_Optional_Float(1.0));
    if (kind == 1) return CameraType::UltraWideAngle;
    if (kind == 2) return CameraType::UltraWideAngle2;
    return std::nullopt;
}

TokenId keyword_of(CameraType type) {
    switch (type) {
        case CameraType::Perspective: return TokenId::Perspective;
        case CameraType::Orthographic: return TokenId::Orthographic;
        case CameraType::Fisheye: return TokenId::Fisheye;
        case CameraType::UltraWideAngle:
        // Both variants are written with the same keyword, as are the five cylinder types covered
        // by the default.
        case CameraType::UltraWideAngle2: return TokenId::UltraWideAngle;
        case CameraType::Omnimax: return TokenId::Omnimax;
        case CameraType::Panoramic: return TokenId::Panoramic;
        case CameraType::Spherical: return TokenId::Spherical;
        default: return TokenId::Cylinder;
    }
}

// What may follow each type keyword, as an error names it. Null for any other word.
const char* modifiers_of(TokenId type_keyword) {
    // Also serves as the test for whether a word is a type keyword at all, so every type needs an
    // entry here.
    switch (type_keyword) {
        case TokenId::Perspective: return "perspective camera modifier";
        case TokenId::Orthographic: return "orthographic camera modifier";
        case TokenId::Fisheye: return "fisheye camera modifier";
        case TokenId::UltraWideAngle: return "ultra_wide_angle camera modifier";
        case TokenId::Omnimax: return "omnimax camera modifier";
        case TokenId::Panoramic: return "panoramic camera modifier";
        case TokenId::Cylinder: return "cylinder camera modifier";
        case TokenId::Spherical: return "spherical camera modifier";
        default: return nullptr;
    }
}

double checked_angle(double degrees) {
    // Zero passes, since apply_angle gives it a meaning that depends on the camera type.
    if (degrees < 0.0) Report_Error("Negative viewing angle.");
    return degrees;
}

void set_direction_length(CameraDraft& draft, double length) {
    draft.camera.direction = Normalised(draft.camera.direction) * length;
    // Remembered because it becomes the focal distance if the block sets none.
    draft.direction_length = length;
}

// The types that take their field of view from their vectors get it by moving the image plane.
void apply_angle(CameraDraft& draft, double degrees, bool has_flat_image) {
    Camera& camera = draft.camera;
    // Stored for each type that comes here; types that match neither branch below keep their
    // direction as it is.
    camera.angle = degrees;
    if (has_flat_image) {
        if (degrees >= 180.0) Report_Error("Viewing angle has to be smaller than 180 degrees.");
        // Half the width over the tangent of half the angle: a right vector of length 2 at 90
        // degrees gives 1, at 60 degrees about 1.73. An angle of zero keeps the present length,
        // and at 180 the tangent would have no finite value, hence the limit above.
        if (degrees > 0.0) set_direction_length(draft, Length(camera.right) / std::tan(Radians(degrees / 2.0)) / 2.0);
    } else if (camera.type == CameraType::UltraWideAngle2 || camera.type == CameraType::Cylinder5) {
        if (degrees == 0.0) Report_Error("Viewing angle has to be greater than 0 degrees for this camera type.");
        // Here the width is an arc, not a flat plane: length 2 at 180 degrees gives 2 / 3.14,
        // about 0.64. Zero is refused above because it would be the divisor.
        set_direction_length(draft, Length(camera.right) / Radians(degrees));
    }
}

// Turns the camera towards the point, keeping the lengths of its vectors and their handedness.
void apply_look_at(CameraDraft& draft, const Vector3& point) {
    Camera& camera = draft.camera;
    const Vector3 to_point = point - camera.location;
    if (Length_Squared(to_point) < epsilon) Report_Error("Camera location and look_at point must be different.");

    const Vector3 forward = Normalised(to_point);
    const Vector3 level = Cross(camera.sky, forward);
    const Vector3 size = Abs(level);
    // When the camera looks along the sky vector, the cross product vanishes and gives no sideways
    // direction, so the old right vector is used.
    const bool along_sky = size.x < epsilon && size.y < epsilon && size.z < epsilon;
    const Vector3 across = Normalised(along_sky ? camera.right : level);
    // Taken before the vectors are overwritten. With up y, direction z and right x it is 1; with
    // right -x it is -1, and the mirrored image is kept.
    const double handedness = Dot(Cross(camera.up, camera.direction), camera.right) > 0.0 ? 1.0 : -1.0;

    // The old length must be read before the next lines replace the direction.
    draft.direction_length = Length(camera.direction);
    camera.look_at = point;
    camera.direction = forward * draft.direction_length;
    camera.right = across * (handedness * Length(camera.right));
    // Forward z and across x give up y, so the three vectors end at right angles unless the camera
    // looks along the sky.
    camera.up = Cross(forward, across) * Length(camera.up);
}

void apply_focal_point(Camera& camera, const Vector3& point) {
    camera.focal_point = point;
    // Measured from the location as it is now, so a location read later does not change the
    // distance.
    camera.focal_distance = Distance(point, camera.location);
}

// Makes an orthographic camera show what a perspective one would at the distance of the look_at point.
void size_orthographic_view(Camera& camera) {
    const double distance = Distance(camera.look_at, camera.location);
    const double plane_distance = Length(camera.direction);
    // A vanishing distance on either side gives no usable ratio, so the view keeps its size.
    if (distance <= epsilon || plane_distance <= epsilon) return;
    // Follows from similar triangles: with a direction of length 1 and a look_at point 10 away,
    // both vectors grow tenfold.
    camera.right *= distance / plane_distance;
    camera.up *= distance / plane_distance;
}

void read_blur_samples(Camera& camera) {
    camera.blur_samples = Read_Int();
    if (camera.blur_samples <= 0) Report_Error("Illegal number of focal blur samples.");
}

void read_confidence(Camera& camera) {
    const double confidence = Read_Float();
    // Both ends are excluded, unlike for the variance below. A refused value leaves the field as
    // it was.
    if (confidence > 0.0 && confidence < 1.0) {
        camera.confidence = confidence;
    } else {
        Report_Warning(0, "Illegal confidence value. Default is used.");
    }
}

void read_variance(Camera& camera) {
    const double variance = Read_Float();
    if (variance >= 0.0 && variance <= 1.0) {
        camera.variance = variance;
    } else {
        Report_Warning(0, "Illegal variance value. Default is used.");
    }
}

// The keywords that only store a value, and so are the same in both grammars. Any other word is pushed back.
bool read_plain_keyword(Camera& camera, TokenId word) {
    // The word must be the last token taken, because an unknown one is pushed back from here.
    switch (word) {
        case TokenId::Location: camera.location = Read_Vector(); break;
        case TokenId::Direction: camera.direction = Read_Vector(); break;
        case TokenId::Up: camera.up = Read_Vector(); break;
        case TokenId::Right: camera.right = Read_Vector(); break;
        case TokenId::Sky: camera.sky = Read_Vector(); break;
        case TokenId::Normal: Parse_Normal_Block(camera.normal); break;
        case TokenId::Aperture: camera.aperture = Read_Float(); break;
        case TokenId::BlurSamples: read_blur_samples(camera); break;
        case TokenId::Confidence: read_confidence(camera); break;
        case TokenId::Variance: read_variance(camera); break;
        case TokenId::StereoBase:
            Require_Edition_Version(edition_with_stereo_base);
            camera.stereo_base = Read_Float();
            break;
        default: Push_Back_Token(); return false;
    }
    return true;
}

// The older grammar: each keyword acts at once on the camera as it then is.
bool read_immediate_keyword(CameraDraft& draft) {
    Camera& camera = draft.camera;
    if (const auto transformation = Accept_Transformation()) {
        // Affects only what has been read so far; a location written afterwards is not
        // transformed.
        Transform_Camera(camera, *transformation);
        return true;
    }
    switch (const TokenId word = Next_Word()) {
        case TokenId::Perspective: camera.type = CameraType::Perspective; break;
        case TokenId::Fisheye: camera.type = CameraType::Fisheye; break;
        case TokenId::Omnimax: camera.type = CameraType::Omnimax; break;
        case TokenId::Panoramic: camera.type = CameraType::Panoramic; break;
        // An unknown kind keeps the current type without a message, as for the cylinder below.
        case TokenId::UltraWideAngle: camera.type = read_ultra_wide_angle_type().value_or(camera.type); break;
        case TokenId::Cylinder: camera.type = cylinder_type(Read_Int()).value_or(camera.type); break;
        case TokenId::Orthographic:
            camera.type = CameraType::Orthographic;
            // Uses the location, look_at point and direction known at this moment, so those
            // written after the keyword have no part in the size.
            size_orthographic_view(camera);
            break;
        case TokenId::Angle:
            apply_angle(draft, checked_angle(Read_Float()), camera.type == CameraType::Perspective);
            break;
        case TokenId::LookAt: apply_look_at(draft, Read_Vector()); break;
        case TokenId::FocalPoint: apply_focal_point(camera, Read_Vector()); break;
        case TokenId::WindowDistance:
        case TokenId::ScreenWidth:
            Report_Error(
                "convienience shortcuts \"window_distance\" and \"screen_width\" not supported in old-style (Kyt3.1) "
                "camera definition. \"stereo_base\"");
        default: return read_plain_keyword(camera, word);
    }
    return true;
}

std::optional<CameraType> accept_type() {
    switch (Next_Word()) {
        case TokenId::Perspective: return CameraType::Perspective;
        case TokenId::Orthographic: return CameraType::Orthographic;
        case TokenId::Fisheye: return CameraType::Fisheye;
        case TokenId::Omnimax: return CameraType::Omnimax;
        case TokenId::Panoramic: return CameraType::Panoramic;
        case TokenId::Spherical: return CameraType::Spherical;
        case TokenId::UltraWideAngle:
            if (const auto type = read_ultra_wide_angle_type()) return type;
            // The case has no exit of its own and relies on Report_Error not returning; the
            // cylinder case does the same.
            Report_Error("Invalid ultra wide angle camera type, valid are types 1 or 2.");
        case TokenId::Cylinder:
            if (const auto type = cylinder_type(Read_Int())) return type;
            Report_Error("Invalid cylinder camera type, valid are types 1 to 5.");
        default: Push_Back_Token(); return std::nullopt;
    }
}

void read_spherical_angles(Camera& camera) {
    camera.horizontal_angle = Read_Float();
    if (camera.horizontal_angle < 0.0) Report_Error("Negative horizontal angle not allowed.");
    Skip_Optional_Comma();
    // Without a second number the vertical angle is half the horizontal one: 360 gives 180.
    camera.vertical_angle = Read_Optional_Float(camera.horizontal_angle / 2.0);
    if (camera.vertical_angle < 0.0) Report_Error("Negative vertical angle not allowed.");
}

void read_angle(Camera& camera, CollectedKeywords& collected) {
    // These angles go straight into the camera and collect nothing, so apply_angle is not run for
    // a spherical camera.
    if (camera.type == CameraType::Spherical) return read_spherical_angles(camera);
    // An orthographic camera may leave out the number. The resulting zero still counts as a given
    // angle, which later causes the view to be sized from the look_at point.
    collected.angle = checked_angle(camera.type == CameraType::Orthographic ? Read_Optional_Float(0.0) : Read_Float());
}

double read_stereo_length() {
    Require_Edition_Version(edition_with_stereo_window);
    return std::abs(Read_Float());
}

// Without a base, a vanishing negative one carries the choice over to the base that will be derived.
void cross_eyes(Camera& camera) {
    Require_Edition_Version(edition_with_stereo_window);
    // Taking the absolute value first means that repeating the word does not switch the eyes back:
    // 0.06 becomes -0.06 and stays so.
    camera.stereo_base = camera.stereo_base == 0.0 ? -epsilon : -std::abs(camera.stereo_base);
}

bool accept_transformations(Transform& transform) {
    bool any = false;
    // The flag is set after each transformation is composed, so it stays false when none follows.
    for (; const auto transformation = Accept_Transformation(); any = true) {
        Compose_Transforms(transform, *transformation);
    }
    return any;
}

bool Parse_Camera_Modifiers(Camera& camera, CollectedKeywords& collected) {
    if (accept_transformations(collected.transform)) return true;

    const TokenId word = Next_Word();
    // The type was settled before this loop began, so a different type keyword is an error that
    // names what the present type allows.
    const TokenId own_type = keyword_of(camera.type);
    if (modifiers_of(word) && word != own_type) Report_Expected_Text(modifiers_of(own_type));
    // Noted here because the vectors themselves are read by read_plain_keyword, which knows
    // nothing of the collected state.
    if (word == TokenId::Up || word == TokenId::Right) collected.up_or_right = true;

    switch (word) {
        case TokenId::Angle: read_angle(camera, collected); break;
        case TokenId::LookAt: collected.look_at = Read_Vector(); break;
        case TokenId::FocalPoint: collected.focal_point = Read_Vector(); break;
        case TokenId::WindowDistance: camera.window_distance = read_stereo_length(); break;
        case TokenId::ScreenWidth: camera.screen_width = read_stereo_length(); break;
        case TokenId::CrossEyed: cross_eyes(camera); break;
        default: return read_plain_keyword(camera, word);
    }
    return true;
}

// A base inherited from the default camera is in scene units already, and must not be converted twice.
void return_base_to_screen_units(Camera& camera) {
    // With a screen width of 30 and a right vector of length 1.5, a base of 0.3 becomes 6. Without
    // a screen width there is nothing to convert.
    if (camera.screen_width > epsilon) camera.stereo_base *= camera.screen_width / Length(camera.right);
}

void read_collected_keywords(CameraDraft& draft) {
    Camera& camera = draft.camera;
    // Has to run before the keywords, which may replace the base, the screen width or the right
    // vector used in the conversion.
    return_base_to_screen_units(camera);
    while (const auto type = accept_type()) camera.type = *type;
    CollectedKeywords collected;
    while (Parse_Camera_Modifiers(camera, collected)) {
    }

    const bool orthographic = camera.type == CameraType::Orthographic;
    // Goes before look_at, which turns the vectors but keeps their lengths, so the length set by
    // the angle survives.
    if (collected.angle) apply_angle(draft, *collected.angle, orthographic || camera.type == CameraType::Perspective);
    if (collected.look_at) apply_look_at(draft, *collected.look_at);
    // Waits for the angle and look_at, so that the stereo setup works on vectors with their final
    // direction.
    if (camera.stereo_base > epsilon || camera.window_distance > epsilon || camera.screen_width > epsilon) {
        Setup_Stereo_Camera(camera);
    }
    // Explicit up or right vectors keep their size unless an angle was given as well.
    if (orthographic && (collected.angle || !collected.up_or_right)) size_orthographic_view(camera);
    if (collected.focal_point) apply_focal_point(camera, *collected.focal_point);
    // Comes last, so that all transformations, composed in the order written, act on the finished
    // camera wherever they stood in the block.
    Transform_Camera(camera, collected.transform);
}

void check_vectors(const Camera& camera) {
    for (const Vector3& vector : {camera.direction, camera.up, camera.right}) {
        const double length = Length(vector);
        // The finite test also catches a NaN, which would pass a comparison with zero.
        if (length == 0.0 || !std::isfinite(length)) {
            Report_Error("Camera direction, up and right vectors must not be zero or infinite.");
        }
    }
    // Vectors that are not at right angles bring only a warning, and the camera is still accepted
    // as it is.
    if (std::abs(Dot(camera.right, camera.up)) > epsilon || std::abs(Dot(camera.right, camera.direction)) > epsilon ||
        std::abs(Dot(camera.up, camera.direction)) > epsilon) {
        Report_Warning(0, "Camera vectors are not perpendicular.\nMaking look_at the last statement may help.");
    }
}

}  // namespace

void Parse_Camera_Statement(Camera& camera) {
    Expect_Open_Brace();
    const Shared<Camera> declared = Accept_Identifier<TokenId::CameraIdentifier>();
    // Replaces everything the caller's camera held, not just the fields that were declared.
    if (declared) camera = *declared;

    CameraDraft draft{camera};
    if (language_version < first_version_with_collected_keywords) {
        while (read_immediate_keyword(draft)) {
        }
    } else if (declared) {
        Transform transform;
        // Several transformations are composed first and applied in one step; with none the camera
        // is left alone.
        if (accept_transformations(transform)) Transform_Camera(camera, transform);
    } else {
        read_collected_keywords(draft);
    }
    Expect_Close_Brace();

    // A negative distance means that none was set. The length last recorded by look_at or angle is
    // used, or 1 if neither was applied.
    if (camera.focal_distance < 0.0) camera.focal_distance = draft.direction_length;
    // Catches a zero that was already there as well as one from the line above.
    if (camera.focal_distance == 0.0) camera.focal_distance = 1.0;
    // Done last because look_at, angle and transformations can all change the vectors.
    check_vectors(camera);
}

}  // namespace corvel
