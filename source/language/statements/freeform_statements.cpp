/*
 * Reads four shapes whose data is a long list or comes from outside the scene text: patch control
 * points, sweep spheres, a height picture and glyphs from a font. Each reader collects its values
 * into locals, creates the object from them and then reads the modifiers. A height field is the
 * exception in its last step, since its data is computed from the picture after the modifiers.
 * Commas between values are optional throughout, which read_next takes care of.
 */
#include "language/statements/freeform_statements.h"

#include <utility>

#include "geometry/shapes/bicubic_patch.h"
#include "geometry/shapes/height_field.h"
#include "geometry/shapes/sphere_sweep.h"
#include "geometry/shapes/text.h"
#include "language/parsing.h"
#include "language/statements/image_statements.h"
#include "language/statements/object_statements.h"

namespace corvel {
namespace {

// Reads a value that a comma may precede.
template <typename Reader>
auto read_next(Reader read) {
    Skip_Optional_Comma();
    return read();
}

// The old form gives bare numbers in a fixed order: type, flatness, u steps, v steps. The flatness
// is present just for types 2 and 3, so `3, 0.01, 4, 4` has four values but `1, 4, 4` has three,
// with a flatness of 0.1 filled in.
void read_positional_patch_values(PatchSurface& surface, int& type) {
    constexpr double flatness_when_not_given = 0.1;
    Report_Warning(150, "Should use keywords for bicubic parameters.");
    type = Read_Int();
    surface.flatness = type == 2 || type == 3 ? read_next(Read_Float) : flatness_when_not_given;
    surface.u_steps = read_next(Read_Int);
    surface.v_steps = read_next(Read_Int);
}

// False when the control points come next.
bool read_patch_key(PatchSurface& surface, int& type) {
    switch (Next_Word()) {
        case TokenId::Type: type = Read_Int(); return true;
        case TokenId::Flatness: surface.flatness = Read_Float(); return true;
        case TokenId::USteps: surface.u_steps = Read_Int(); return true;
        case TokenId::VSteps: surface.v_steps = Read_Int(); return true;
        case TokenId::Accuracy: Read_Float(); return true;  // accepted, but no patch type has a use for it
        case TokenId::UvVectors:
            // The four corners end the keyword list, so the control points have to follow
            // directly.
            for (UVVector& corner : surface.uv_corners) corner = read_next(Read_UV_Vector);
            return false;
        default:
            Push_Back_Token();
            // The token just pushed back is still described by current_token. A number here means
            // the positional form, whereas the control points start with a vector; either way the
            // points come next.
            if (Starts_Float(current_token.id)) read_positional_patch_values(surface, type);
            return false;
    }
}

SweepInterpolation read_interpolation() {
    switch (Next_Word()) {
        case TokenId::LinearSpline: return SweepInterpolation::Linear;
        case TokenId::CubicSpline: return SweepInterpolation::CatmullRom;
        case TokenId::BSpline: return SweepInterpolation::BSpline;
        default: Report_Error("Invalid type of interpolation.");
    }
}

double read_water_level() {
    constexpr int first_version_with_fractions = 200;
    constexpr double old_full_height = 256.0;
    const double level = Read_Float();
    // Older scenes give the level on a scale of 256, so 128 becomes 0.5.
    return language_version < first_version_with_fractions ? level / old_full_height : level;
}

}  // namespace

ObjectPtr Parse_Bicubic_Patch_Statement() {
    PatchSurface surface;
    // Stays negative if no type is read, which is reported below.
    int type = -1;
    while (read_patch_key(surface, type)) {
    }
    if (type > 1) Report_Warning(0, "Patch type no longer supported. Using type 1.");
    if (type < 0) Report_Error("Undefined bicubic patch type.");
    // Type 0 subdivides per ray; type 1 and the higher types, warned about above, use the
    // precomputed tree.
    surface.type = type == 0 ? PatchType::SubdividedPerRay : PatchType::PrecomputedTree;

    for (auto& row : surface.control_points) {
        for (Vector3& point : row) point = read_next(Read_Vector);
    }
    return With_Modifiers(Create_Bicubic_Patch(surface));
}

ObjectPtr Parse_Sphere_Sweep_Statement() {
    const SweepInterpolation interpolation = read_interpolation();
    Array<SweepSphere> spheres;
    // The count is read once, before the first sphere. Zero or a negative number reads no spheres.
    for (int remaining = read_next(Read_Int); remaining > 0; --remaining) {
        // Braces evaluate their elements from left to right, so the centre is read before the
        // radius. Function arguments in parentheses would not guarantee that order.
        spheres.push_back({read_next(Read_Vector), read_next(Read_Float)});
    }
    const double tolerance = Accept(TokenId::Tolerance) ? Read_Float() : default_sweep_tolerance;
    return With_Modifiers(Create_Sphere_Sweep(interpolation, std::move(spheres), tolerance));
}

ObjectPtr Parse_Height_Field_Statement() {
    const Shared<Image> image = Parse_Image_File_Spec(height_field_formats);
    // The loop below takes no image items such as `use_color`, so the source of the heights is
    // settled here.
    image->value_source = ImageValueSource::Index;
    bool smooth = false;
    double water_level = 0.0;
    // The two options may come in either order or be repeated; the last water level counts.
    while (true) {
        if (Accept(TokenId::Smooth)) {
            smooth = true;
        } else if (Accept(TokenId::WaterLevel)) {
            water_level = read_water_level();
        } else {
            break;
        }
    }
    Owned<HeightField> field = Create_HField(*image, smooth, water_level);
    Parse_Object_Modifiers(*field);
    // Still needs the picture, which the local reference keeps alive until here.
    Compute_HField(*field, *image);
    return field;
}

ObjectPtr Parse_Text_Statement() {
    Expect_Open_Brace();
    Expect(TokenId::Ttf);
    // A declared object replaces the whole description, so the font, string and sizes are not
    // read.
    if (ObjectPtr copy = Parse_Shape_Object_Identifier()) return copy;

    const std::string font_name = Read_C_String();
    const std::u16string string = read_next([] { return Read_String_Expression(); });
    const double thickness = read_next(Read_Float);
    const Vector3 offset = read_next(Read_Vector);
    Owned<Csg> text = Create_CSG_Union();
    Build_Text_Glyphs(*text, font_name, string, thickness, offset);
    Compute_CSG_BBox(*text);

    // Keeps the rays of a squarely placed camera from running exactly along the letters' edges.
    constexpr Vector3 tilt = Uniform_Vector(0.001);
    // Happens before the modifiers are read, so rotations and moves in the scene apply to letters
    // that are already tilted.
    Rotate_Scene_Object(*text, tilt, Make_Rotation_Transform(tilt));
    return With_Modifiers(std::move(text));
}

}  // namespace corvel
